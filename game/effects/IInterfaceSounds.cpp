/*
 * Routes the interface's sounds to the registered service, or to a silent one, so callers need no
 * null check.
 */
#include "game/effects/IInterfaceSounds.h"

namespace game {
namespace {
class Silence final : public IInterfaceSounds {
public:
    void PlaySoundOnce(const std::string&, float, float) override {}
};
Silence silence;
}  // namespace

IInterfaceSounds& IInterfaceSounds::Get() {
    IInterfaceSounds* registered = Registered();
    return registered != nullptr ? *registered : silence;
}

// The name must match a clip name, which is how the effects manager finds the sound.
void PlayClickSound() {
    IInterfaceSounds::Get().PlaySoundOnce("click", 0.05f, 1.0f);
}

void PlayNoMoneySound() {
    IInterfaceSounds::Get().PlaySoundOnce("no-money", 0.05f, 1.0f);
}

void PlayPurchaseSound() {
    IInterfaceSounds::Get().PlaySoundOnce("purchase", 0.035f, 1.0f);
}

}  // namespace game
