/*
 * Keeps a single level pointer: a later registration replaces the earlier one, and unregistering a
 * level that was already replaced changes nothing.
 */
#include "game/stickman/IStickmanLevel.h"

namespace game {
namespace {
IStickmanLevel* registeredLevel = nullptr;
}  // namespace

IStickmanLevel* IStickmanLevel::Get() {
    return registeredLevel;
}

void IStickmanLevel::Register(IStickmanLevel* level) {
    registeredLevel = level;
}

void IStickmanLevel::Unregister(IStickmanLevel* level) {
    if (registeredLevel == level) registeredLevel = nullptr;
}

}  // namespace game
