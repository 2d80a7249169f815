#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "game/GameTestKit.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/EffectsRequests.h"

namespace effectstest {

// A game whose build list has the main menu ("Menu") and one level, with the real sound library,
// particle templates and icons from content, a silent sound device and a data folder of its own.
struct EffectsFixture : gametest::GameFixture {
    EffectsFixture() {
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        engine.SetBuildList({{"Menu", ""}, {"Level0", ""}});
        // Other suites stand in listeners of their own for these requests.
        game::EffectsRequests::Register();
    }
    static constexpr int menu = 0;
    static constexpr int level = 1;

    game::EffectsManager& Effects() { return *game::EffectsManager::instance(); }
    int VoicesPlaying() { return engine.GetSystem<engine::AudioSystem>().Backend().VoiceCount(); }
    static void SetSoundOn(int value) {
        engine::Preferences::SetInt("sound-on", value);
        engine::Preferences::Save();
    }
    // Past the quiet first second.
    void StartLevel() {
        EnterScene(level);
        Effects();
        RunSeconds(1.1f);
    }
};

}  // namespace effectstest
