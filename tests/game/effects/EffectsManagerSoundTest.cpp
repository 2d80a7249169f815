/*
 * Checks when a request for a sound is granted and what happens to the pooled player that carries
 * it. A request names a clip and is refused with null by the sound setting, the scene, an unknown
 * name, the quiet first second or the wait since that name last played. StartLevel serves tests
 * that need sounds at once, EnterScene those that watch the scene or the quiet time themselves.
 * Requests that give no result are judged by the number of voices playing after a frame. The last
 * fixture runs the manager on an empty content folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/effects/EffectsTestKit.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/effects/IStickmanEffects.h"
#include "game/effects/PooledParticle.h"
#include "game/services/ISlowmotionSounds.h"

using game::SoundPlayerInstance;
using game::SoundPlaySettings;

namespace {

struct EffectsSoundTest : effectstest::EffectsFixture {};

TEST_F(EffectsSoundTest, TheLibraryIsEveryClipUnderSoundsAndTheFirstSecondIsSilent) {
    EnterScene(level);
    game::EffectsManager& effects = Effects();
    // The list holds each scream and impact name the random pickers can return, so no pick lacks a
    // clip.
    for (const char* name :
         {"click", "purchase", "no-money", "crash", "crash-1", "SlowmotionIn", "SlowmotionOut",
          "bone-crack", "impact_1", "impact_3", "impact_4", "impact_5", "scream_0", "scream_2",
          "scream_3", "swoosh", "explosion", "ignite", "background-music"}) {
        EXPECT_EQ(effects.sounds.count(name), 1u) << name;
    }
    EXPECT_EQ(effects.sounds.count("beep"), 0u) << "test sounds live in a folder of their own";

    // The last refused request comes after 58 frames, about 0.97 s. The 59th frame and another
    // 0.05 s bring the clock to about 1.03 s, past the quiet second.
    for (int frame = 0; frame < 59; ++frame) {
        EXPECT_EQ(effects.PlaySoundOnce("crash", {}, 0.0f), nullptr) << "frame " << frame;
        engine.Frame(1.0f / 60.0f);
    }
    RunSeconds(0.05f);
    EXPECT_NE(effects.PlaySoundOnce("crash", {}, 0.0f), nullptr);
}

TEST_F(EffectsSoundTest, ANamePlaysOncePerFrameAndWaitsItsDelayThroughAPooledPlayer) {
    StartLevel();
    game::EffectsManager& effects = Effects();
    SoundPlayerInstance* first = effects.PlaySoundOnce("bone-crack", {0.15f, 0.8f}, 0.0f);
    ASSERT_NE(first, nullptr);
    // A delay of zero still allows a name only once in a frame.
    EXPECT_EQ(effects.PlaySoundOnce("bone-crack", {0.15f, 0.8f}, 0.0f), nullptr);
    EXPECT_NE(effects.PlaySoundOnce("swoosh", {}, 0.0f), nullptr) << "another name is free";
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(VoicesPlaying(), 2);
    ASSERT_TRUE(first->audioSource);
    EXPECT_TRUE(first->audioSource->IsPlaying());
    EXPECT_FLOAT_EQ(first->audioSource->volume, 0.15f);
    EXPECT_FLOAT_EQ(first->audioSource->pitch, 0.8f);
    EXPECT_FALSE(first->audioSource->loop);

    // A half-second delay refuses the name until the half second has passed.
    RunSeconds(0.3f);
    // Refused at about 0.32 s and granted at about 0.57 s. The refusal must not restart the wait,
    // or the second request, only 0.25 s later, would fail too.
    EXPECT_EQ(effects.PlaySoundOnce("bone-crack", {}, 0.5f), nullptr);
    RunSeconds(0.25f);
    SoundPlayerInstance* second = effects.PlaySoundOnce("bone-crack", {}, 0.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the first player is still busy";

    // A player goes back to the pool half a second after its clip (stretched by the pitch) and
    // is handed out again.
    const float held = effects.sounds.at("bone-crack")->Length() / 0.8f + 0.5f;
    // Of the holding time, 0.3 + 0.25 = 0.55 s has already run; the extra 0.1 s is a margin.
    RunSeconds(held - 0.55f + 0.1f);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    const std::size_t players = engine::FindObjectsOfType<SoundPlayerInstance>(true).size();
    SoundPlayerInstance* reused = effects.PlaySoundOnce("crash", {}, 0.0f);
    EXPECT_TRUE(reused == first || reused == second);
    EXPECT_TRUE(reused->GetGameObject().ActiveSelf());
    // The count includes inactive players, so an unchanged total proves that none was created.
    EXPECT_EQ(engine::FindObjectsOfType<SoundPlayerInstance>(true).size(), players);
}

TEST_F(EffectsSoundTest, SoundOffSilencesEveryWayASoundCanBeAskedFor) {
    StartLevel();
    game::EffectsManager& effects = Effects();
    // Switched off after the manager exists, so a value read once at creation would not pass.
    SetSoundOn(0);
    // Both scenes are needed: the menu refuses most names anyway, but lets the purchase sound
    // through when sound is on.
    for (int scene : {level, menu}) {
        EnterScene(scene);
        RunSeconds(0.1f);
        EXPECT_EQ(effects.PlaySoundOnce("purchase", {}, 0.0f), nullptr);
        EXPECT_EQ(effects.PlaySoundOnce("crash", {}, 0.0f), nullptr);
        EXPECT_EQ(effects.PlaySoundLoop("background-music", {}, 0.0f), nullptr);
        effects.PlayMusic();
        // Refused music must leave no player behind.
        EXPECT_FALSE(effects.musicPlayer);
        game::ISlowmotionSounds::Get().PlaySoundOnce("SlowmotionIn", 0.15f, 1.2f, 0.0f);
        game::IStickmanEffects::Get().PlaySoundOnce("scream_0", 0.3f, 1.0f, 0.5f);
        game::PlayPurchaseSound();
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(VoicesPlaying(), 0);
    }
    // Any value but 1 is off; the store is asked on every request.
    SetSoundOn(2);
    EXPECT_EQ(effects.PlaySoundOnce("purchase", {}, 0.0f), nullptr);
    SetSoundOn(1);
    // Granted in the same frame as the refusal above, so a refused request must not use up the
    // name's turn.
    EXPECT_NE(effects.PlaySoundOnce("purchase", {}, 0.0f), nullptr);
}

TEST_F(EffectsSoundTest, TheMenuHearsOnlyThePurchaseSounds) {
    EnterScene(menu);
    game::EffectsManager& effects = Effects();
    // Gets past the quiet second, so that the refusals below come from the scene alone.
    RunSeconds(1.1f);
    EXPECT_EQ(effects.PlaySoundOnce("click", {0.05f, 1.0f}, 0.0f), nullptr);
    EXPECT_EQ(effects.PlaySoundOnce("crash", {}, 0.0f), nullptr);
    game::PlayClickSound();
    game::PlayPurchaseSound();
    game::PlayNoMoneySound();
    engine.Frame(1.0f / 60.0f);
    // Purchase and no-money are heard; the click is the one left out.
    EXPECT_EQ(VoicesPlaying(), 2);

    // The same click is heard in a level.
    EnterScene(level);
    game::PlayClickSound();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(VoicesPlaying(), 3) << "the players live across scenes, so the purchase rings on";
}

TEST_F(EffectsSoundTest, LoopsAndMusicKeepPlayingUntilStopped) {
    StartLevel();
    game::EffectsManager& effects = Effects();
    EXPECT_EQ(effects.PlaySoundLoop("no-such-sound", {}, 0.0f), nullptr);
    // The menu mutes every source of its scene when it opens, pooled players among them.
    SoundPlayerInstance* muted = effects.PlaySoundOnce("click", {}, 0.0f);
    ASSERT_NE(muted, nullptr);
    // The player is held for the clip and half a second more; 0.6 s makes sure it is back in the
    // pool.
    RunSeconds(effects.sounds.at("click")->Length() + 0.6f);
    ASSERT_FALSE(muted->GetGameObject().ActiveSelf());
    // Sets by hand what the menu would do. Handing the player out must clear it, or the music
    // would run unheard.
    muted->audioSource->mute = true;
    effects.PlayMusic();
    ASSERT_TRUE(effects.musicPlayer);
    EXPECT_EQ(effects.musicPlayer.Get(), muted);
    EXPECT_FALSE(muted->audioSource->mute);
    SoundPlayerInstance* music = effects.musicPlayer.Get();
    effects.PlayMusic();
    EXPECT_EQ(effects.musicPlayer.Get(), music) << "one music player at most";
    EXPECT_FLOAT_EQ(music->audioSource->volume, 0.04f);
    EXPECT_TRUE(music->audioSource->loop);
    // A player that did not loop would have gone back half a second after the first pass, so three
    // lengths and a second show that it goes on.
    RunSeconds(3.0f * effects.sounds.at("background-music")->Length() + 1.0f);
    EXPECT_TRUE(music->audioSource->IsPlaying());
    EXPECT_TRUE(music->GetGameObject().ActiveSelf());
}

TEST_F(EffectsSoundTest, SlowMotionAndTheStickmanReachTheManagerCreatedOnTheirFirstRequest) {
    EnterScene(level);
    // The library is quiet for a second (and a name with a half-second delay half a second
    // more); this engine's clock has passed that before the manager exists.
    RunSeconds(1.6f);
    // This lookup does not create the manager, so it shows that neither the scene nor the elapsed
    // time has done so.
    ASSERT_EQ(game::EffectsManager::InstanceIfExist(), nullptr);
    game::ISlowmotionSounds::Get().PlaySoundOnce("SlowmotionIn", 0.15f, 1.2f, 0.0f);
    ASSERT_NE(game::EffectsManager::InstanceIfExist(), nullptr);
    game::IStickmanEffects& stickman = game::IStickmanEffects::Get();
    // The half-second delay applies even to a name never played before, which is why the clock was
    // run on to 1.6 s.
    stickman.PlaySoundOnce("impact_1", 0.1f, 0.5f, 0.5f);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(VoicesPlaying(), 2);

    std::set<std::string> screams, impacts;
    // With a roughly even draw, 200 rounds make a missing name practically impossible, so the
    // equal sets show both that nothing else is returned and that nothing is left out.
    for (int i = 0; i < 200; ++i) {
        screams.insert(stickman.GetPlayerRandomScreamSoundName());
        impacts.insert(stickman.GetPlayerRandomImpactSoundName());
    }
    EXPECT_EQ(screams, (std::set<std::string>{"scream_0", "scream_2", "scream_3"}));
    EXPECT_EQ(impacts, (std::set<std::string>{"impact_1", "impact_3", "impact_4", "impact_5"}));

    // Unknown names are ignored.
    EXPECT_EQ(Effects().PlaySoundOnce("no-such-sound", {}, 0.0f), nullptr);
}

}  // namespace

namespace {

// Content that lost its effects: an empty content folder.
struct EffectsWithoutContentTest : effectstest::EffectsFixture {
    // The old root is read before the constructor body replaces it. The base fixture is built
    // first, so its data folder can already be used here.
    EffectsWithoutContentTest() : root(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(data.path);
    }
    // The root applies to the whole process, so later tests depend on its being put back.
    ~EffectsWithoutContentTest() override { engine::Resources::SetContentRoot(root); }
    std::string root;
};

TEST_F(EffectsWithoutContentTest, TheManagerSaysWhatIsMissingAndDoesNothing) {
    // Must exist before the level and the manager start, since the messages are logged while they
    // load.
    engine::LogCapture log;
    StartLevel();
    game::EffectsManager& effects = Effects();
    EXPECT_TRUE(
        log.Contains("Sound player template \"SoundsManagement/SoundInstance\" has no "
                     "SoundPlayerInstance: the game plays without sound"));
    EXPECT_TRUE(log.Contains("Particles/Blood.json: missing file"));
    EXPECT_TRUE(effects.sounds.empty());
    EXPECT_EQ(effects.PlaySoundOnce("click", {}, 0.0f), nullptr);
    EXPECT_EQ(effects.PlaySoundLoop("background-music", {}, 0.0f), nullptr);
    EXPECT_EQ(effects.SummonParticle<game::BloodParticle>({}, engine::IdentityRotation()), nullptr);
    EXPECT_EQ(effects.SummonFloatingIcon("Fracture", nullptr, {}, {}, {}), nullptr);
    // Runs on through time in which the dust warm-up would be at work, to show that the frames
    // cope without templates too.
    RunSeconds(1.0f);
}

}  // namespace
