/*
 * Keeps a non-owning pointer to the registered level, null when there is none.
 */
#include "game/ui/IInGameLevel.h"

namespace game {
namespace {
IInGameLevel* registered = nullptr;
}

IInGameLevel* IInGameLevel::Get() {
    return registered;
}

void IInGameLevel::Register(IInGameLevel* level) {
    registered = level;
}

void IInGameLevel::Unregister(IInGameLevel* level) {
    // A late call from a replaced level leaves its successor registered.
    if (registered == level) registered = nullptr;
}

}  // namespace game
