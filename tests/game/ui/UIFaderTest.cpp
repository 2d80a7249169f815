#include "game/ui/UIFader.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/ui/FadeSettings.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::GameObject;
using engine::Image;

constexpr float frame = 1.0f / 60.0f;

// A window of three images, one of them (the badge) left out of fades.
class Fading : public uitest::UiFixture {
protected:
    GameObject* window = nullptr;
    Image* panel = nullptr;
    Image* label = nullptr;
    Image* badge = nullptr;

    Fading() {
        window = Element("Window", {100, 100}, {400, 300});
        panel = window->GetComponent<Image>();
        label = Element("Label", {10, 10}, {100, 40}, window)->GetComponent<Image>();
        badge = Element("Badge", {300, 200}, {40, 40}, window)->GetComponent<Image>();
        badge->SetAlpha(0.7f);
    }
    game::UIFader& Fader() { return *game::UIFader::instance(); }
    game::FadeSettings Settings(float from, float to, float seconds, bool activate, bool realTime) {
        game::FadeSettings s;
        s.fadeGroupRoot.Reset(window);
        s.startAlpha = from;
        s.endAlpha = to;
        s.fadeTime = seconds;
        s.activateRoot = activate;
        s.ignoreTimeScale = realTime;
        s.fadeExceptions.emplace_back(badge);
        return s;
    }
    // Frames until the window is no longer active, up to a limit.
    int FramesUntilHidden(int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(frame);
            if (!window->ActiveSelf()) return i;
        }
        return -1;
    }
};

TEST_F(Fading, FadeOutLastsItsTimeInRealOrGameTime) {
    struct Case {
        float timeScale;
        bool realTime;
        float seconds;  // of real time until the group is hidden; 0 when it never is
    };
    const Case cases[] = {
        {1.0f, true, 0.2f},  {0.05f, true, 0.2f}, {0.05f, false, 4.0f},
        {0.0f, true, 0.2f},   // a stopped game still fades windows in real time
        {0.0f, false, 0.0f},  // a game-time fade waits while the game is stopped
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << k.timeScale << " real " << k.realTime);
        window->SetActive(true);
        engine::Time::SetTimeScale(k.timeScale);
        engine.Frame(frame);
        Fader().Fade(Settings(1.0f, 0.0f, 0.2f, false, k.realTime));
        const int frames = FramesUntilHidden(300);
        if (k.seconds == 0.0f) {
            EXPECT_EQ(frames, -1);
            EXPECT_FLOAT_EQ(panel->GetAlpha(), 1.0f);
            Fader().StopFade();
            continue;
        }
        EXPECT_NEAR(frames * frame, k.seconds, 2.5f * frame);
        EXPECT_FLOAT_EQ(panel->GetAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(badge->GetAlpha(), 0.7f);  // an exception keeps its alpha
    }
}

TEST_F(Fading, FadeInActivatesAtOnceStepsFromTheStartAndLandsOnTheEnd) {
    window->SetActive(false);
    engine.Frame(frame);
    Fader().Fade(Settings(0.0f, 1.0f, 0.2f, true, true));
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_NEAR(panel->GetAlpha(), frame / 0.2f, 1e-4f);  // the first step is already taken
    RunFor(0.1f);
    EXPECT_NEAR(panel->GetAlpha(), 0.5f + frame / 0.2f, 0.01f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(panel->GetAlpha(), 1.0f);
    EXPECT_TRUE(window->ActiveSelf());

    // A zero-length fade ends at its second step, with the end alpha and the final state.
    Fader().Fade(Settings(1.0f, 0.0f, 0.0f, false, true));
    EXPECT_FLOAT_EQ(panel->GetAlpha(), 0.0f);
    EXPECT_TRUE(window->ActiveSelf());
    engine.Frame(frame);
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(Fading, StopCanFadeAndMissingRoots) {
    Fader().Fade(Settings(1.0f, 0.0f, 1.0f, false, true));
    RunFor(0.5f);
    Fader().StopFade();
    const float stopped = panel->GetAlpha();
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(panel->GetAlpha(), stopped);  // stays where the fade was stopped
    EXPECT_TRUE(window->ActiveSelf());

    Fader().canFade = false;
    Fader().Fade(Settings(1.0f, 0.0f, 0.1f, false, true));
    RunFor(0.3f);
    EXPECT_TRUE(window->ActiveSelf());
    Fader().canFade = true;

    game::FadeSettings none;  // no root: nothing happens
    none.fadeTime = 0.1f;
    Fader().Fade(none);
    // A renderer destroyed during a fade is skipped.
    Fader().Fade(Settings(1.0f, 0.0f, 0.1f, false, true));
    engine::Object::Destroy(&label->GetGameObject());
    RunFor(0.3f);
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(Fading, WindowFadeUsesTheWindowsTimesAndItsOwnObjectByDefault) {
    game::FadeAlpha(false, nullptr, *window, 0.2f, 0.3f, {});
    RunFor(0.25f);
    EXPECT_TRUE(window->ActiveSelf());
    RunFor(0.1f);
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_FLOAT_EQ(badge->GetAlpha(), 0.0f);  // no exceptions given
    game::FadeAlpha(true, nullptr, *window, 0.2f, 0.3f, {});
    EXPECT_TRUE(window->ActiveSelf());  // fading in shows the group at once
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(panel->GetAlpha(), 1.0f);
}

TEST_F(Fading, NativeFadeCrossFadesColoursAndSetsTheRootAfterTheWait) {
    engine::Time::SetTimeScale(0.05f);
    Fader().FadeNative(window, 1.0f, 0.0f, 0.3f, false, {engine::Ref<engine::Graphic>(badge)},
                       true);
    EXPECT_FLOAT_EQ(panel->color.a, 1.0f);
    RunFor(0.15f);
    EXPECT_NEAR(panel->color.a, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(badge->color.a, 1.0f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(panel->color.a, 0.0f);
    EXPECT_FALSE(window->ActiveSelf());

    // All graphics excepted: nothing changes, not even the root once the wait is over.
    window->SetActive(true);
    GameObject* lone = Element("Lone", {0, 0}, {10, 10});
    auto* only = lone->GetComponent<Image>();
    only->color.a = 0.4f;
    Fader().FadeNative(lone, 1.0f, 0.0f, 0.1f, false, {engine::Ref<engine::Graphic>(only)}, true);
    RunFor(0.3f);
    EXPECT_TRUE(lone->ActiveSelf());
    EXPECT_FLOAT_EQ(only->color.a, 0.4f);
}

}  // namespace
