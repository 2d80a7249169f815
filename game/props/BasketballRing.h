#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace game {

// The basketball hoop (and the slam-dunk hoop): anything on a layer of activateMask entering the
// trigger under the rim scores a basket, which completes the level goal and plays the result
// animation.
class BasketballRing : public engine::Behaviour {
public:
    std::uint32_t activateMask = 0;
    engine::Ref<engine::Animator> goalCanvasAnimation;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnTriggerEnter(engine::Collider& other) override;
    void ScoreGoal(engine::Collider& other);
};

}  // namespace game
