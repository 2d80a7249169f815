/*
 * Gives vehicles the registered effects or a silent object, so a torn wheel can ask for gears
 * without a null check.
 */
#include "game/effects/IVehicleEffects.h"

namespace game {
namespace {

class SilentEffects final : public IVehicleEffects {
public:
    void SummonGearParticle(const engine::Vector3&, const engine::Quaternion&) override {}
};

SilentEffects silent;

}  // namespace

IVehicleEffects& IVehicleEffects::Get() {
    IVehicleEffects* registered = Registered();
    return registered != nullptr ? *registered : silent;
}

}  // namespace game
