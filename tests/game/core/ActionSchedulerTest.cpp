#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "game/core/ActionScheduler.h"

namespace game {
namespace {

constexpr float frame = 1.0f / 60.0f;

class ActionSchedulerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    ActionScheduler& scheduler = *ActionScheduler::instance();

    // Frames run until the flag is set; the count, or -1 when it never happened in `limit`.
    int FramesUntil(const bool& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(frame);
            if (done) return i;
        }
        return -1;
    }
};

TEST_F(ActionSchedulerTest, FrameDelaysRunOnTheirFrameAndZeroRunsAtOnce) {
    int runs = 0;
    scheduler.RunAction([&] { ++runs; }, 0);
    EXPECT_EQ(runs, 1) << "inside the call";
    scheduler.RunAction([&] { ++runs; }, -3L);
    EXPECT_EQ(runs, 2);

    bool done = false;
    scheduler.RunAction([&] { done = true; }, 3);
    EXPECT_EQ(FramesUntil(done, 10), 3);
    // No action at all is fine.
    scheduler.RunAction(ActionScheduler::Action(), 1);
    engine.Frame(frame);
}

// Game-time delays stretch with slow motion and stop with the clock; real-time ones do not.
TEST_F(ActionSchedulerTest, TimeDelaysAtTimeScaleTenthAndZero) {
    struct Case {
        float scale;
        bool real;
        int frames;  // -1: never within 10 s of frames
    };
    for (const Case& c : {Case{1.0f, false, 30}, Case{0.1f, false, 300}, Case{0.0f, false, -1},
                          Case{0.1f, true, 30}, Case{0.0f, true, 30}}) {
        engine::Time::SetTimeScale(c.scale);
        bool done = false;
        if (c.real) {
            scheduler.RunActionNonDeltaTime([&] { done = true; }, 0.5f);
        } else {
            scheduler.RunAction([&] { done = true; }, 0.5f);
        }
        const int frames = FramesUntil(done, 600);
        if (c.frames < 0) {
            EXPECT_EQ(frames, -1) << "scale " << c.scale;
        } else {
            // Rounding of the frame sums may cost one frame either way.
            EXPECT_NEAR(frames, c.frames, 1) << "scale " << c.scale << " real " << c.real;
        }
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(ActionSchedulerTest, WhileLoopRunsAPassPerFrameStartingAtOnce) {
    std::vector<float> seen;
    engine::Routine loop = scheduler.whileLoop(
        0.0f, [](float p) { return p < 1.0f; }, [](float p) { return p + 0.25f; },
        [&](float p) { seen.push_back(p); });
    EXPECT_TRUE(seen.empty()) << "not started by the scheduler";
    const engine::RoutineHandle handle = scheduler.StartRoutine(std::move(loop));
    EXPECT_EQ(seen, (std::vector<float>{0.0f}));
    for (int i = 0; i < 5; ++i)
        engine.Frame(frame);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_FALSE(handle.IsRunning());

    // Without an action it still counts; a routine can wait for it.
    int steps = 0;
    bool after = false;
    struct Waiter : engine::Behaviour {};
    auto* waiter = engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    auto wait = [](engine::Routine inner, bool& flag) -> engine::Routine {
        co_await std::move(inner);
        flag = true;
    };
    waiter->StartRoutine(wait(scheduler.whileLoop(
                                  0.0f, [&](float p) { return ++steps, p < 2.0f; },
                                  [](float p) { return p + 1.0f; }, nullptr),
                              after));
    for (int i = 0; i < 4 && !after; ++i)
        engine.Frame(frame);
    EXPECT_TRUE(after);
    EXPECT_EQ(steps, 3);
}

}  // namespace
}  // namespace game
