/*
 * Hands out the registered sound service, or a shared silent one, so callers can request sounds
 * without a null check.
 */
#include "game/services/ISlowmotionSounds.h"

namespace game {
namespace {

class Silence final : public ISlowmotionSounds {
public:
    void PlaySoundOnce(const std::string&, float, float, float) override {}
};

Silence silence;

}  // namespace

ISlowmotionSounds& ISlowmotionSounds::Get() {
    ISlowmotionSounds* registered = Registered();
    return registered != nullptr ? *registered : silence;
}

}  // namespace game
