// Level 0 as the game ships it, headless, with the pause panel opened over sounds that play: they
// wait with the run and carry on at Continue, while the panel's own clicks still sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/effects/EffectsManager.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/GameTestKit.h"

namespace {

// Starts a looping sound beside whatever the level already plays, then presses Pause and Continue
// and compares the sources before, during and after. The list of playing sources is taken before
// the pause and reused, so the same objects are checked both times. Interface sounds and the music
// are left out of that list, and the clicks are counted separately.
struct PauseSoundsTest : ::testing::Test, gametest::GameSession {
    PauseSoundsTest() : GameSession(Start::headless) {}

    static bool IsInterfaceSound(const std::string& name) {
        return name == "click" || name == "no-money" || name == "purchase";
    }
    // Every source with something to play, but the interface's own and the music.
    std::vector<engine::AudioSource*> RunSources(game::EffectsManager& effects) {
        std::vector<engine::AudioSource*> found;
        for (auto* source : engine.FindObjectsOfType<engine::AudioSource>()) {
            // A source without a player component is still included if it is playing; the
            // exclusions apply to sources that have one.
            const auto* player = source->GetGameObject().GetComponent<game::SoundPlayerInstance>();
            if (player != nullptr &&
                (IsInterfaceSound(player->soundName) || player == effects.musicPlayer.Get()))
                continue;
            if (source->IsPlaying()) found.push_back(source);
        }
        return found;
    }
};

TEST_F(PauseSoundsTest, PausingHoldsTheRunsSoundsButNotTheClicksAndContinueCarriesThemOn) {
    ASSERT_TRUE(Load(1));
    RunSeconds(1.2f);  // no sound plays in the level's first second
    game::EffectsManager* effects = game::EffectsManager::instance();
    ASSERT_NE(effects, nullptr);
    std::string name;
    // Takes the last match in the map's order. A clip longer than half a second cannot, at normal
    // speed, loop back to the held time in the 0.2 seconds run after Continue.
    for (const auto& [key, clip] : effects->sounds)
        if (!IsInterfaceSound(key) && clip && clip->Length() > 0.5f) name = key;
    ASSERT_FALSE(name.empty());
    game::SoundPlayerInstance* loop = effects->PlaySoundLoop(name, {1.0f, 1.0f}, 0.0f);
    ASSERT_NE(loop, nullptr);
    Frames(3);
    const std::vector<engine::AudioSource*> playing = RunSources(*effects);
    ASSERT_FALSE(playing.empty());

    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    ASSERT_NE(canvas, nullptr);
    canvas->PauseButtonClick();
    Frames(1);
    for (engine::AudioSource* source : playing)
        EXPECT_TRUE(source->IsPaused()) << source->GetGameObject().GetName();
    // The loop's position one frame into the pause; a second later it must be unchanged.
    const float held = loop->audioSource->Time();
    int clicks = 0;
    for (auto* player : engine.FindObjectsOfType<game::SoundPlayerInstance>()) {
        if (player->soundName != "click") continue;
        ++clicks;
        EXPECT_FALSE(player->audioSource->IsPaused()) << "the panel's click sounds";
    }
    EXPECT_EQ(clicks, 1);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(loop->audioSource->Time(), held);

    canvas->ContinueMenuClick();
    // No frame runs after Continue, so its click must start and the held sources must resume
    // within the call. The count is 2 because the pause button's click player is still there: 1 +
    // 1.
    int continueClicks = 0;
    for (auto* player : engine.FindObjectsOfType<game::SoundPlayerInstance>())
        if (player->soundName == "click") ++continueClicks;
    EXPECT_EQ(continueClicks, 2) << "Continue's click sounds on the held clock";
    for (engine::AudioSource* source : playing)
        EXPECT_FALSE(source->IsPaused()) << source->GetGameObject().GetName();
    RunSeconds(0.2f);
    EXPECT_NE(loop->audioSource->Time(), held) << "it carries on";
}

}  // namespace
