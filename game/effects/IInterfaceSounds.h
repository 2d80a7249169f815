#pragma once

#include "game/core/RegisteredService.h"

#include <string>

namespace game {

// The interface's sounds. The effects manager implements it and registers itself; until one does,
// the requests go nowhere.
class IInterfaceSounds : public RegisteredService<IInterfaceSounds> {
public:
    virtual ~IInterfaceSounds() = default;
    virtual void PlaySoundOnce(const std::string& name, float volume, float pitch) = 0;

    // The registered service, or one that plays nothing.
    static IInterfaceSounds& Get();
};

// The three sounds every window uses, at their fixed volumes.
void PlayClickSound();
void PlayNoMoneySound();
void PlayPurchaseSound();

}  // namespace game
