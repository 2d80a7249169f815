#pragma once

#include "game/core/RegisteredService.h"

#include <string>

#include "engine/math/Types.h"

namespace game {

// The sounds and particles the stickman asks for. The effects manager implements it and
// registers itself; until one does, requests go nowhere.
class IStickmanEffects : public RegisteredService<IStickmanEffects> {
public:
    virtual ~IStickmanEffects() = default;
    // Plays the sound unless the same name played less than timeDelay seconds ago.
    virtual void PlaySoundOnce(const std::string& name, float volume, float pitch,
                               float timeDelay) = 0;
    virtual std::string GetPlayerRandomScreamSoundName() = 0;
    virtual std::string GetPlayerRandomImpactSoundName() = 0;
    virtual void SummonBloodParticle(const engine::Vector3& position,
                                     const engine::Quaternion& rotation) = 0;
    virtual void SummonDustParticle(const engine::Vector3& position,
                                    const engine::Quaternion& rotation) = 0;

    // The registered service, or one that does nothing.
    static IStickmanEffects& Get();
};

}  // namespace game
