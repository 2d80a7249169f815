#pragma once

#include "game/core/RegisteredService.h"

#include "engine/math/Types.h"

namespace game {

// The particles a vehicle asks for. The effects manager implements it and registers itself;
// until one does, requests go nowhere.
class IVehicleEffects : public RegisteredService<IVehicleEffects> {
public:
    virtual ~IVehicleEffects() = default;
    // The burst of gears where a wheel has been torn off.
    virtual void SummonGearParticle(const engine::Vector3& position,
                                    const engine::Quaternion& rotation) = 0;

    // The registered service, or one that does nothing.
    static IVehicleEffects& Get();
};

}  // namespace game
