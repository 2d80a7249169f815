/*
 * Keeps the one level that vehicles talk to, or null.
 */
#include "game/vehicles/IVehicleLevel.h"

namespace game {
namespace {
IVehicleLevel* registeredLevel = nullptr;
}  // namespace

IVehicleLevel* IVehicleLevel::Get() {
    return registeredLevel;
}

void IVehicleLevel::Register(IVehicleLevel* level) {
    registeredLevel = level;
}

// Ignores a level that has since been replaced.
void IVehicleLevel::Unregister(IVehicleLevel* level) {
    if (registeredLevel == level) registeredLevel = nullptr;
}

}  // namespace game
