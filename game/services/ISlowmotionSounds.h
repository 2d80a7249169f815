#pragma once

#include "game/core/RegisteredService.h"

#include <string>

namespace game {

// The whooshes of slow motion. The effects manager implements it and registers itself; until one
// does, the requests go nowhere.
class ISlowmotionSounds : public RegisteredService<ISlowmotionSounds> {
public:
    virtual ~ISlowmotionSounds() = default;
    // Plays the sound unless the same name played less than timeDelay seconds ago.
    virtual void PlaySoundOnce(const std::string& name, float volume, float pitch,
                               float timeDelay) = 0;

    // The registered service, or one that plays nothing.
    static ISlowmotionSounds& Get();
};

}  // namespace game
