/*
 * Loads the sound, icon and particle templates in Awake, then answers requests from the maps
 * filled there. A one-shot sound passes the menu check, the saved setting, the name lookup and the
 * per-name interval before a pooled player is taken for it; a refusal at any step gives null, so
 * callers must expect it. The last play time and frame kept per name decide when a sound may
 * repeat. The name written on each player is what later lets PauseSounds tell interface sounds
 * from the rest.
 */
#include "game/effects/EffectsManager.h"

#include <array>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "game/effects/ExplosionParticle.h"
#include "game/effects/PooledParticle.h"
#include "game/services/PrefKeys.h"

namespace game {
namespace {

constexpr const char* soundInstanceTemplatePath = "SoundsManagement/SoundInstance";
constexpr const char* soundsFolder = "Sounds";
constexpr const char* floatingIconsFolder = "FloatingIcons";
constexpr const char* menuSceneName = "Menu";
// Until a second of game time has passed no sound plays, so start-up stays quiet.
constexpr float firstPlayTime = 1.0f;
// Dust summons between warm-up steps, leaving ready dust in the pool.
constexpr int warmUpSummons = 10;
const engine::Vector3 warmUpPosition{-10000.0f, -10000.0f, -10000.0f};

// Read again at every request, so a changed setting counts from the next sound on. Sounds already
// playing are not touched by it.
bool SoundOn() {
    return engine::Preferences::GetInt(PrefKeys::soundOn, PrefKeys::soundOnDefault) == 1;
}

}  // namespace

EffectsManager::ParticleEffect::ParticleEffect(std::string templateName, float delay,
                                               std::type_index type)
    : resourcesTemplateName(std::move(templateName)), summonDelay(delay), particleType(type) {
    // Loads at construction, which happens in Awake, so the first summon normally finds the
    // template ready.
    Template();
}

engine::GameObject* EffectsManager::ParticleEffect::Template() {
    // A missing file is reported by the content layer when it is looked for.
    if (!prefab) prefab.Reset(engine::Resources::LoadTemplate(resourcesTemplateName));
    return prefab.Get();
}

void EffectsManager::Awake() {
    SinglentonBehaviour::Awake();

    engine::GameObject* player = engine::Resources::LoadTemplate(soundInstanceTemplatePath);
    // Without the template every sound request returns null, but Awake carries on, so particles
    // and icons still work.
    soundInstnaceTemplate.Reset(player != nullptr ? player->GetComponent<SoundPlayerInstance>()
                                                  : nullptr);
    if (!soundInstnaceTemplate) {
        engine::Log::Errorf(
            "Sound player template \"{}\" has no SoundPlayerInstance: the game "
            "plays without sound",
            soundInstanceTemplatePath);
    }

    for (auto& clip : engine::Resources::LoadAll<engine::AudioClip>(soundsFolder)) {
        // Written while clip still holds the pointer, because the next line moves it into the map.
        // Clips sharing a name replace one another.
        soundsPlayDelays[clip->Name()] = firstPlayTime;
        sounds[clip->Name()] = std::move(clip);
    }

    for (engine::GameObject* icon : engine::Resources::LoadAllTemplates(floatingIconsFolder))
        floatingIcons[icon->GetName()].Reset(icon);

    // The second argument is the kind's interval in game seconds. Blood summoned at 10.0 is
    // refused until 11.0, while explosions, at 0, are never held back by it.
    AddParticleEffect<BloodParticle>("Particles/Blood", 1.0f);
    AddParticleEffect<DustParticle>("Particles/Dust-0", 0.1f);
    AddParticleEffect<GearParticle>("Particles/Gears/Gears-0", 0.1f);
    AddParticleEffect<BulletImpactParticle>("Particles/BulletImpactParticle", 0.01f);
    AddParticleEffect<ExplosionParticle>("Particles/ExplosionParticle", 0.0f);

    // Must come after the dust kind is registered: the routine looks it up with at(), which throws
    // when the key is absent.
    StartRoutine(WarmUpPool());
}

engine::Routine EffectsManager::WarmUpPool() {
    // The extra 0.01 keeps each step clear of the interval check in SummonParticle: with dust at
    // 0.1 the pause is 0.11, so ten steps take about 1.1 seconds. At the default destroyDelay of 5
    // seconds none has returned by then, so the steps don't reuse one another's particles.
    const float pause = particleEffects.at(typeid(DustParticle)).summonDelay + 0.01f;
    for (int i = 0; i < warmUpSummons; ++i) {
        SummonParticle<DustParticle>(warmUpPosition, engine::IdentityRotation());
        co_await engine::WaitSeconds{pause};
    }
}

SoundPlayerInstance* EffectsManager::PlaySoundOnce(const std::string& name, SoundPlaySettings s,
                                                   float timeDelay) {
    // Only one-shot sounds are held back in the menu. PlaySoundLoop has no such check, so music
    // can start there.
    if (engine::SceneManager::GetActiveScene().Name() == menuSceneName && name != "purchase" &&
        name != "no-money") {
        return nullptr;
    }
    if (!SoundOn()) return nullptr;
    auto clip = sounds.find(name);
    if (clip == sounds.end() || !soundInstnaceTemplate) return nullptr;
    const float now = engine::Time::GameTime();
    const long frame = engine::Time::FrameCount();
    // Behind the pause panel the game clock stands still; there "once a frame" is counted in
    // frames, so the panel's own clicks still sound.
    const bool newFrameOnHeldClock = timeDelay <= 0.0f && engine::Time::GameClockHeld() &&
                                     now >= soundsPlayDelays[name] &&
                                     soundsPlayFrames[name] != frame;
    // The stored time starts at firstPlayTime, so a timeDelay of 0.2 allows the first play only
    // after 1.2 seconds; played at 10.0, the sound may repeat after 10.2. The comparison is
    // strict, so with no delay a second request at the same clock reading fails unless the
    // held-clock case admits it. With the clock held at 12.0, a click repeats in the next frame,
    // though not twice in one.
    if (!(now > soundsPlayDelays[name] + timeDelay) && !newFrameOnHeldClock) return nullptr;

    SoundPlayerInstance* player = TakePlayer();
    if (player == nullptr) return nullptr;
    if (player->audioSource) player->audioSource->mute = false;
    player->soundName = name;
    player->PlaySoundOnce(clip->second, s);
    // Recorded only once a player was obtained, so a request that found none does not use up the
    // interval.
    soundsPlayDelays[name] = now;
    soundsPlayFrames[name] = frame;
    return player;
}

SoundPlayerInstance* EffectsManager::PlaySoundLoop(const std::string& name, SoundPlaySettings s,
                                                   float /*timeDelay*/) {
    // No interval is checked or recorded here: each call that succeeds starts another loop, and a
    // caller wanting just one must keep the returned player, as PlayMusic does.
    if (!SoundOn()) return nullptr;
    auto clip = sounds.find(name);
    if (clip == sounds.end() || !soundInstnaceTemplate) return nullptr;
    SoundPlayerInstance* player = TakePlayer();
    if (player == nullptr) return nullptr;
    // A recycled player may have been muted with the rest of a scene's sources.
    if (player->audioSource) player->audioSource->mute = false;
    player->soundName = name;
    player->PlaySoundLoop(clip->second, s);
    return player;
}

SoundPlayerInstance* EffectsManager::TakePlayer() {
    ScenePoolManager* pool = ScenePoolManager::instance();
    if (pool == nullptr || !soundInstnaceTemplate) return nullptr;
    return pool->PopOrCreate(*soundInstnaceTemplate);
}

void EffectsManager::PauseSounds(bool pause) {
    if (!pause) {
        // Sources destroyed while paused leave empty references, which are skipped.
        for (const auto& source : pausedSources) {
            if (source) source->UnPause();
        }
        pausedSources.clear();
        return;
    }
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        // Sources that were already paused stay off the list, so resuming does not start them, and
        // a second pause call adds no duplicates.
        if (source->IsPaused()) continue;
        const auto* player = source->GetGameObject().GetComponent<SoundPlayerInstance>();
        // Sources without a SoundPlayerInstance have neither exemption and are paused too.
        if (player != nullptr && player == musicPlayer.Get()) continue;
        if (player != nullptr && (player->soundName == "click" || player->soundName == "no-money" ||
                                  player->soundName == "purchase")) {
            continue;
        }
        source->Pause();
        pausedSources.emplace_back(source);
    }
}

void EffectsManager::PlayMusic() {
    if (musicPlayer) return;
    // Stays empty when the loop is refused, for example with sound off, so a later call tries
    // again.
    musicPlayer.Reset(PlaySoundLoop("background-music", SoundPlaySettings(0.04f, 1.0f), 0.0f));
}

std::string EffectsManager::GetPlayerRandomScreamSoundName() {
    static const std::array<const char*, 3> screams = {"scream_0", "scream_2", "scream_3"};
    // The bound follows the array's size, so a name can be added to the list alone. Range must
    // exclude its upper bound, since index 3 would lie past the end.
    return screams[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(screams.size())))];
}

std::string EffectsManager::GetPlayerRandomImpactSoundName() {
    static const std::array<const char*, 4> impacts = {"impact_4", "impact_5", "impact_3",
                                                       "impact_1"};
    return impacts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(impacts.size())))];
}

FloatingInGameNotification* EffectsManager::SummonFloatingIcon(const std::string& name,
                                                               engine::Transform* target,
                                                               const engine::Vector3& position,
                                                               const engine::Vector3& targetOffset,
                                                               TargetRelativeOffset offsetType) {
    auto it = floatingIcons.find(name);
    // An unloaded icon template gives null here; it is not read again as a particle template is.
    if (it == floatingIcons.end() || !it->second) return nullptr;
    // Icons are cloned anew for each request and do not go through the pool.
    engine::GameObject* clone =
        engine::Instantiate(*it->second, position, engine::IdentityRotation());
    if (clone == nullptr) return nullptr;
    auto* notification = clone->GetComponent<FloatingInGameNotification>();
    if (notification == nullptr) return nullptr;
    notification->target.Reset(target);
    notification->lineTargetOffset = targetOffset;
    notification->offsetType = offsetType;
    return notification;
}

WRECKWAY_REGISTER_COMPONENT(EffectsManager)

}  // namespace game
