/*
 * Gives slow-motion code one place to play sounds through, falling back to a silent object so that
 * Get has a valid result even with nothing registered.
 */
#include "game/flow/ISlowmotionSounds.h"

namespace game {
namespace {

class Silence final : public ISlowmotionSounds {
public:
    void PlaySoundOnce(const std::string&, float, float, float) override {}
};

Silence silence;
ISlowmotionSounds* registered = nullptr;

}  // namespace

ISlowmotionSounds& ISlowmotionSounds::Get() {
    return registered != nullptr ? *registered : silence;
}

void ISlowmotionSounds::Register(ISlowmotionSounds* sounds) {
    registered = sounds;
}

// A stale owner cannot remove a newer registration.
void ISlowmotionSounds::Unregister(ISlowmotionSounds* sounds) {
    if (registered == sounds) registered = nullptr;
}

}  // namespace game
