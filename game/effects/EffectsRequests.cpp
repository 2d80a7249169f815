/*
 * Connects the small effect interfaces to EffectsManager. A single stateless object implements all
 * four and is registered with each during static initialisation. It looks the manager up anew on
 * every call, so it keeps no pointer that could go stale, and drops the request when there is no
 * manager.
 */
#include "game/effects/EffectsRequests.h"

#include "game/effects/EffectsManager.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/effects/IStickmanEffects.h"
#include "game/effects/IVehicleEffects.h"
#include "game/effects/PooledParticle.h"
#include "game/services/ISlowmotionSounds.h"

namespace game {
namespace {

// Both PlaySoundOnce forms meet here: the one with timeDelay goes to the manager, and the shorter
// one goes through it.
class ManagerRequests final : public ISlowmotionSounds,
                              public IStickmanEffects,
                              public IVehicleEffects,
                              public IInterfaceSounds {
public:
    // Slow motion and the stickman.
    void PlaySoundOnce(const std::string& name, float volume, float pitch,
                       float timeDelay) override {
        if (EffectsManager* m = EffectsManager::instance())
            m->PlaySoundOnce(name, SoundPlaySettings(volume, pitch), timeDelay);
    }
    // The interface: at most once a frame.
    void PlaySoundOnce(const std::string& name, float volume, float pitch) override {
        PlaySoundOnce(name, volume, pitch, 0.0f);
    }
    // The fallback is a name from the manager's own list, so callers get a usable clip name either
    // way.
    std::string GetPlayerRandomScreamSoundName() override {
        EffectsManager* m = EffectsManager::instance();
        return m != nullptr ? m->GetPlayerRandomScreamSoundName() : "scream_0";
    }
    std::string GetPlayerRandomImpactSoundName() override {
        EffectsManager* m = EffectsManager::instance();
        return m != nullptr ? m->GetPlayerRandomImpactSoundName() : "impact_1";
    }
    void SummonBloodParticle(const engine::Vector3& position,
                             const engine::Quaternion& rotation) override {
        Summon<BloodParticle>(position, rotation);
    }
    void SummonDustParticle(const engine::Vector3& position,
                            const engine::Quaternion& rotation) override {
        Summon<DustParticle>(position, rotation);
    }
    void SummonGearParticle(const engine::Vector3& position,
                            const engine::Quaternion& rotation) override {
        Summon<GearParticle>(position, rotation);
    }

private:
    // T selects the manager's entry, so it must be a kind added in EffectsManager::Awake; for
    // another type the manager returns null and nothing appears.
    template <class T>
    static void Summon(const engine::Vector3& position, const engine::Quaternion& rotation) {
        if (EffectsManager* m = EffectsManager::instance())
            m->SummonParticle<T>(position, rotation);
    }
};

// Must stay above registeredAtStart: objects in one source file are initialised in order of
// definition, and Register hands out this one's address.
ManagerRequests requests;
// The comma expression runs Register for its effect and then yields true.
[[maybe_unused]] const bool registeredAtStart = (EffectsRequests::Register(), true);

}  // namespace

void EffectsRequests::Register() {
    ISlowmotionSounds::Register(&requests);
    IStickmanEffects::Register(&requests);
    IVehicleEffects::Register(&requests);
    IInterfaceSounds::Register(&requests);
}

}  // namespace game
