#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Water that puts fire out: the flames on whatever enters it (the fire effects on the object
// and below it) stop burning, leave a puff of steam and are gone two seconds later. The limbs
// stay marked ignited, so they never catch fire again.
class Level10Water : public engine::Behaviour {
public:
    static constexpr float fireFadeTime = 2.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
