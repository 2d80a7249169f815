/*
 * Checks when coroutines resume and what stops them: frame, time, predicate and end-of-frame
 * waits, nesting, stopping by handle, and loss of the owner. A routine belongs to the behaviour
 * that starts it, runs at once to its first wait and is then resumed by engine frames. Routines
 * report through pointers into the test body, so those variables must outlive the frames being
 * run.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

Routine WaitGame(float seconds, float* doneAt) {
    co_await WaitSeconds{seconds};
    *doneAt = Time::RealTime();
}

Routine WaitReal(float seconds, float* doneAt) {
    co_await WaitRealSeconds{seconds};
    *doneAt = Time::RealTime();
}

// Never finishes by itself, so once it is started, a count that stands still shows that it was
// stopped.
Routine Counter(int* count) {
    for (;;) {
        ++*count;
        co_await WaitFrame{};
    }
}

Routine Nested(std::vector<int>* steps) {
    steps->push_back(1);
    // The list is a parameter, not a capture: captures live in the lambda object, which can be
    // gone when the coroutine resumes, while parameters are kept in the coroutine's own frame.
    co_await [](std::vector<int>* s) -> Routine {
        s->push_back(2);
        co_await WaitFrame{};
        s->push_back(3);
    }(steps);
    steps->push_back(4);
}

struct RoutineTest : ::testing::Test {
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.05 s gives 3 frames even if the product
        // falls just short of 3.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
    // Must follow engine, since creating the object needs a current engine.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

// Game-time waits stretch with the time scale; real-time waits do not.
TEST_F(RoutineTest, TimeScaleStretchesOnlyGameTimeWaits) {
    struct Case {
        float scale;
        float gameDoneBy;  // real seconds, or < 0 for never within the run
    };
    for (const Case c : {Case{1.0f, 1.05f}, Case{0.1f, 10.05f}, Case{0.0f, -1.0f}}) {
        // Each case has its own engine, so clock and scale start anew; it is the current one until
        // the end of the loop body.
        Engine e;
        auto* h = GameObject::Create("host")->AddComponent<Host>();
        Time::SetTimeScale(c.scale);
        float gameDone = -1.0f, realDone = -1.0f;
        h->StartRoutine(WaitGame(1.0f, &gameDone));
        h->StartRoutine(WaitReal(1.0f, &realDone));
        for (int i = 0; i < 60 * 11; ++i)
            e.Frame(1.0f / 60.0f);
        EXPECT_NEAR(realDone, 1.0f, 0.02f) << "scale " << c.scale;
        if (c.gameDoneBy < 0) {
            EXPECT_LT(gameDone, 0.0f) << "scale 0 never reaches a game-time wait";
        } else {
            // Taking 0.05 off gives the ideal moment: 1 s at full scale, and 1 / 0.1 = 10 s at a
            // tenth, within the 11 s run.
            EXPECT_NEAR(gameDone, c.gameDoneBy - 0.05f, 0.05f) << "scale " << c.scale;
        }
    }
}

TEST_F(RoutineTest, StopByHandleAndWithOwner) {
    int count = 0;
    RoutineHandle h = host->StartRoutine(Counter(&count));
    EXPECT_EQ(count, 1) << "a routine runs at once up to its first wait";
    Run(0.05f);
    // One at the start plus one for each of 3 frames.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(h.IsRunning());
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Run(0.05f);
    EXPECT_EQ(count, 4);

    host->StartRoutine(Counter(&count));
    Object::DestroyImmediate(&host->GetGameObject());
    Run(0.05f);
    // The second routine counted once when started, then its owner was destroyed before a frame
    // could resume it.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    int count = 0;
    host->StartRoutine(Counter(&count));
    host->GetGameObject().SetActive(false);
    Run(0.05f);
    // The 1 dates from the start; deactivation came before the first resume.
    EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    std::vector<int> steps;
    host->StartRoutine(Nested(&steps));
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    // One frame is enough: the inner routine resumes, ends, and the outer one goes on in that same
    // frame.
    Run(1.0f / 60.0f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, PredicateAndEndOfFrameWaits) {
    bool flag = false;
    int phase = 0;
    host->StartRoutine([](bool* f, int* p) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *p = 1;
        co_await WaitEndOfFrame{};
        *p = 2;
    }(&flag, &phase));
    Run(0.1f);
    EXPECT_EQ(phase, 0);
    flag = true;
    // Both waits end within this frame: the predicate is seen to be true, then the end of the same
    // frame sets phase to 2.
    Run(1.0f / 60.0f);
    EXPECT_EQ(phase, 2);
}

}  // namespace

namespace {

// A routine that deactivates its own object stops itself while its frame is on the stack.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    int after = 0;
    host->StartRoutine([](Host* h, int* a) -> Routine {
        co_await WaitFrame{};
        h->GetGameObject().SetActive(false);
        ++*a;  // still runs: the routine ends at its next wait
        co_await WaitFrame{};
        ++*a;
    }(host, &after));
    // Six frames, far more than the second wait needs, so a routine still alive would have raised
    // the count to 2.
    Run(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.Routines().Count(), 0);
}

}  // namespace
