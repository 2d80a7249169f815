#pragma once

#include <string>

#include "game/core/RegisteredService.h"

namespace game {

// Films the crash of the run just played into a clip for the player (the results panel's "Save
// clip"). The application provides it; with none registered the button stays hidden.
class IClipSaver : public RegisteredService<IClipSaver> {
public:
    enum class State { idle, saving, saved, failed };

    virtual ~IClipSaver() = default;
    // Begins a clip of the level's run; false when there is no run to film or one is being saved.
    virtual bool SaveClip() = 0;
    virtual State GetState() const = 0;
    // How far the clip being saved is, 0..1.
    virtual float Progress() const = 0;
    // Where the last clip went.
    virtual const std::string& SavedPath() const = 0;

    static IClipSaver* Get() { return Registered(); }
};

}  // namespace game
