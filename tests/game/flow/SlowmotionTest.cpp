#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/GameTestKit.h"
#include "game/services/ISlowmotionSounds.h"
#include "game/services/SlowmotionManager.h"

using engine::Time;
using game::SlowmotionManager;
using game::SlowmotionParams;
using game::SlowmotionState;

namespace {

// Stands in for the effects manager: the whooshes it was asked for, in order.
struct Whooshes : game::ISlowmotionSounds {
    // Registers for exactly as long as it lives, so no pointer to it is left behind.
    Whooshes() { Register(this); }
    ~Whooshes() override { Unregister(this); }
    void PlaySoundOnce(const std::string& name, float volume, float pitch, float delay) override {
        EXPECT_FLOAT_EQ(volume, 0.15f);
        EXPECT_FLOAT_EQ(pitch, 1.2f);
        EXPECT_EQ(delay, 0.0f);
        played.push_back(name);
    }
    std::vector<std::string> played;
};

struct SlowmotionTest : gametest::GameFixture {
    SlowmotionManager& Manager() { return *SlowmotionManager::instance(); }
    // Frames until the state leaves `from`, in real seconds.
    float SecondsIn(SlowmotionState from) {
        const float start = Time::RealTime();
        // The limit of 6000 frames, 100 s, makes a state that never ends fail the test instead of
        // hanging it.
        for (int i = 0; i < 6000 && Manager().state == from; ++i)
            engine.Frame(1.0f / 60.0f);
        return Time::RealTime() - start;
    }
    // As a member of the derived fixture it is destroyed before the base, so it unregisters while
    // the base fixture still exists.
    Whooshes sounds;
};

TEST_F(SlowmotionTest, RampsHoldsAndReturnsInRealTimeWithAWhooshAtEachRamp) {
    const float gameStart = Time::GameTime();
    // The arguments are the target scale, the ramp in, the hold and the ramp out, the last three
    // in real seconds.
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
    EXPECT_EQ(Manager().GetGameObject().GetTransform().Parent()->GetGameObject().GetName(),
              "AutoSinglentons");
    EXPECT_TRUE(Manager().isRunningSlowmotion);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"SlowmotionIn"});

    // Half-way down the ramp the scale is half-way to the target.
    RunSeconds(0.1f);
    EXPECT_NEAR(Time::TimeScale(), 0.55f, 0.05f);
    EXPECT_NEAR(SecondsIn(SlowmotionState::transitionIn), 0.1f, 0.02f);

    ASSERT_EQ(Manager().state, SlowmotionState::duration);
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    const float holdGameStart = Time::GameTime();
    EXPECT_NEAR(SecondsIn(SlowmotionState::duration), 2.0f, 0.02f);
    // Two real seconds at a tenth of the speed: a fifth of a second of game time.
    EXPECT_NEAR(Time::GameTime() - holdGameStart, 0.2f, 0.01f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"SlowmotionIn", "SlowmotionOut"}));

    EXPECT_NEAR(SecondsIn(SlowmotionState::transitionOut), 0.4f, 0.02f);
    EXPECT_EQ(Manager().state, SlowmotionState::none);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Manager().isRunningSlowmotion);
    // Straight ramps average a scale of 0.55, so game time is about 0.11 + 0.2 + 0.22 = 0.53 s out
    // of 2.6 real seconds, well under this bound.
    EXPECT_LT(Time::GameTime() - gameStart, 2.6f * 0.6f);
}

TEST_F(SlowmotionTest, ReturnsToTheScaleItStartedFromAndRefusesASecondRequest) {
    Time::SetTimeScale(0.5f);
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.1f, 0.4f, 0.1f));
    // Past the ramp of 0.1 s and inside the hold, so the second request meets a running one.
    RunSeconds(0.2f);
    engine::LogCapture log;
    Manager().CreateSlowmotion(SlowmotionParams(0.02f, 0.1f, 30.0f, 0.1f));
    EXPECT_TRUE(log.Contains("Can't start new slowmotion before completing previous!"));
    // The refused request overwrites savedParams, so during a run that field does not have to
    // describe what is running.
    EXPECT_EQ(Manager().savedParams.targetTimeScaleDuration, 30.0f);  // stored all the same

    // The running one keeps its own hold and target.
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    // 0.8 s in total, past the 0.6 s the first request takes. Had the second one's 30 s hold been
    // taken over, the state would still be duration.
    RunSeconds(0.6f);
    EXPECT_EQ(Manager().state, SlowmotionState::none);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(SlowmotionTest, StoppingSnapsToOneWithoutTheOutWhooshAndFreesTheManager) {
    // A start other than 1 shows the difference between the two endings: a finished run returns to
    // its starting scale, while a stop goes to 1.
    Time::SetTimeScale(0.7f);
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
    RunSeconds(0.1f);
    Manager().StopSlowmotion();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Manager().state, SlowmotionState::none);
    EXPECT_TRUE(Manager().isRunningSlowmotion);  // left as it was
    // Longer than the whole 2.6 s cycle, so a cycle still running after the stop would have played
    // its second sound by now.
    RunSeconds(3.0f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"SlowmotionIn"});
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Manager().StopSlowmotion();  // nothing running: nothing happens
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.0f, 0.1f, 0.0f));
    EXPECT_EQ(Manager().state, SlowmotionState::duration);  // a zero ramp lands at once
}

TEST_F(SlowmotionTest, TheLargestHoldNeverEndsUntilStopped) {
    Manager().CreateSlowmotion(
        SlowmotionParams(0.02f, 0.2f, std::numeric_limits<float>::max(), 0.8f));
    // Two real minutes, only 2.4 s of game time at this scale.
    RunSeconds(120.0f);
    EXPECT_EQ(Manager().state, SlowmotionState::duration);
    EXPECT_EQ(Time::TimeScale(), 0.02f);
    Manager().StopSlowmotion();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SlowmotionTest, AnEventControllerHoldsUntilItSaysSo) {
    bool landed = false;
    int asked = 0;
    // Passing a function makes the request event controlled: the zero hold is then ignored, and
    // the function is asked until it returns true. It holds the locals by reference, so they must
    // live as long as the slow motion runs.
    SlowmotionParams p(0.1f, 0.0f, 0.0f, 0.0f, [&] {
        ++asked;
        return landed;
    });
    EXPECT_EQ(p.type(), game::SlowmotionType::eventControlled);
    EXPECT_EQ(SlowmotionParams().type(), game::SlowmotionType::constant);
    Manager().CreateSlowmotion(std::move(p));
    RunSeconds(5.0f);
    EXPECT_EQ(Manager().state, SlowmotionState::duration);
    // Five seconds at sixty frames a second are 300 calls, with one to spare.
    EXPECT_GE(asked, 300);
    EXPECT_LE(asked, 301);  // once a frame
    landed = true;
    // A few frames are enough for the next call to see the change and for the zero ramp out to
    // finish.
    RunSeconds(0.05f);
    EXPECT_EQ(Manager().state, SlowmotionState::none);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SlowmotionTest, AManagerSwitchedOffMidWayDoesNotLeaveTheGameSlowed) {
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
    RunSeconds(0.5f);
    // 0.5 s is inside the hold. Switching the object off stops its updates, so the scale has to be
    // restored at that moment.
    Manager().GetGameObject().SetActive(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Manager().GetGameObject().SetActive(true);
    Manager().CreateSlowmotion(SlowmotionParams(0.1f, 0.0f, 0.1f, 0.0f));
    // The new request was accepted, so switching off also cleared the interrupted run. With a zero
    // ramp the hold starts inside the call.
    EXPECT_EQ(Manager().state, SlowmotionState::duration);
}

}  // namespace
