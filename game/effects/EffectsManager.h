#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Types.h"
#include "engine/time/Time.h"
#include "game/core/ScenePoolManager.h"
#include "game/core/SinglentonBehaviour.h"
#include "game/effects/FloatingInGameNotification.h"
#include "game/effects/SoundPlayerInstance.h"

namespace game {

// The one place one-shot particles and sounds come from. Particles are summoned by kind, each
// kind no more often than its own interval, and served from the object pool. Sounds are played
// by name from the library under "Sounds", while the saved "sound-on" is 1, each name no more
// often than its caller allows, through pooled players. In the main menu only the purchase
// sounds are heard.
class EffectsManager : public SinglentonBehaviour<EffectsManager> {
public:
    // A particle kind: its template, and how often it may be summoned.
    struct ParticleEffect {
        ParticleEffect() = default;
        ParticleEffect(std::string templateName, float delay, std::type_index type);

        std::string resourcesTemplateName;
        float lastSummonTime = std::numeric_limits<float>::lowest();  // the first summon passes
        float summonDelay = 0.0f;
        std::type_index particleType = typeid(void);

        // The template, read again when it was unloaded; null when it is missing.
        engine::GameObject* Template();

    private:
        engine::Ref<engine::GameObject> prefab;
    };

    std::map<std::type_index, ParticleEffect> particleEffects;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> sounds;
    std::map<std::string, float> soundsPlayDelays;
    std::map<std::string, engine::Ref<engine::GameObject>> floatingIcons;
    engine::Ref<SoundPlayerInstance> soundInstnaceTemplate;
    engine::Ref<SoundPlayerInstance> musicPlayer;

    void Awake() override;

    // Summons a particle of kind T, unless the kind was summoned less than its interval ago.
    // `action` receives the particle. The particle, or null when none came.
    template <class T>
    T* SummonParticle(const engine::Vector3& position, const engine::Quaternion& rotation,
                      const std::function<void(T*)>& action = {});

    // Plays a sound unless it is silenced or the same name played less than timeDelay seconds
    // ago (0: at most once a frame). The player, or null when nothing plays.
    SoundPlayerInstance* PlaySoundOnce(const std::string& name, SoundPlaySettings s,
                                       float timeDelay);
    // Loops a sound while sound is on; the caller returns the player to the pool.
    SoundPlayerInstance* PlaySoundLoop(const std::string& name, SoundPlaySettings s,
                                       float timeDelay);
    void PlayMusic();
    // Holds every sound of the scene where it is (the pause panel), but the interface's own
    // sounds and the music; false carries on what was held.
    void PauseSounds(bool pause);

    std::string GetPlayerRandomScreamSoundName();
    std::string GetPlayerRandomImpactSoundName();

    // A named icon at the position, tied to the target. Null when there is no such icon.
    FloatingInGameNotification* SummonFloatingIcon(const std::string& name,
                                                   engine::Transform* target,
                                                   const engine::Vector3& position,
                                                   const engine::Vector3& targetOffset,
                                                   TargetRelativeOffset offsetType);

private:
    std::vector<engine::Ref<engine::AudioSource>> pausedSources;
    // The frame each sound last played in.
    std::map<std::string, long> soundsPlayFrames;

    template <class T>
    void AddParticleEffect(const std::string& templateName, float summonDelay) {
        particleEffects.insert_or_assign(std::type_index(typeid(T)),
                                         ParticleEffect(templateName, summonDelay, typeid(T)));
    }
    engine::Routine WarmUpPool();
    // A free sound player from the pool, or a new one.
    SoundPlayerInstance* TakePlayer();
};

template <class T>
T* EffectsManager::SummonParticle(const engine::Vector3& position,
                                  const engine::Quaternion& rotation,
                                  const std::function<void(T*)>& action) {
    auto it = particleEffects.find(std::type_index(typeid(T)));
    if (it == particleEffects.end()) return nullptr;
    ParticleEffect& effect = it->second;
    const float now = engine::Time::GameTime();
    if (now < effect.lastSummonTime + effect.summonDelay) return nullptr;
    effect.lastSummonTime = now;

    engine::GameObject* prefab = effect.Template();
    const T* pooled = prefab != nullptr ? prefab->GetComponent<T>() : nullptr;
    if (pooled == nullptr) return nullptr;
    ScenePoolManager* pool = ScenePoolManager::instance();
    // Placed where asked, whether it came from the pool or is a new clone.
    T* particle = pool != nullptr ? pool->PopOrCreate(*pooled, position, rotation) : nullptr;
    if (particle == nullptr) return nullptr;
    if (action) action(particle);
    return particle;
}

}  // namespace game
