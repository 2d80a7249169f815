#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "game/core/RegisteredService.h"

namespace game {

// The floating behaviour the ragdoll gives each limb when its buoyancy physics is on. The water
// and its lift belong to the level's props (their Buoyancy is one); the ragdoll only hands over
// its settings and asks whether a limb floats.
class LimbFloater : public engine::Behaviour {
public:
    struct Settings {
        float factor = 0.0f;
        float damper = 0.0f;
        float sinking = 0.0f;
        engine::Vector3 centerOfMass{0.0f};
    };

    // The limb is in a water volume.
    virtual bool IsInWater() const = 0;
};

// Gives limbs their floaters. The props register theirs when the program starts; with none
// registered the limbs never float.
class ILimbFloaters : public RegisteredService<ILimbFloaters> {
public:
    virtual ~ILimbFloaters() = default;
    virtual LimbFloater* AddFloater(engine::GameObject& limb,
                                    const LimbFloater::Settings& settings) = 0;
};

}  // namespace game
