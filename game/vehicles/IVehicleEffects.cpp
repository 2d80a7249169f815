/*
 * Holds the one registered effects object and stands in a silent one while there is none, so
 * callers need no null check.
 */
#include "game/vehicles/IVehicleEffects.h"

namespace game {
namespace {

class SilentEffects final : public IVehicleEffects {
public:
    void SummonGearParticle(const engine::Vector3&, const engine::Quaternion&) override {}
};

SilentEffects silent;
IVehicleEffects* registered = nullptr;

}  // namespace

IVehicleEffects& IVehicleEffects::Get() {
    return registered != nullptr ? *registered : silent;
}

void IVehicleEffects::Register(IVehicleEffects* effects) {
    registered = effects;
}

void IVehicleEffects::Unregister(IVehicleEffects* effects) {
    // A replaced object that unregisters late does not remove its successor.
    if (registered == effects) registered = nullptr;
}

}  // namespace game
