#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The ramp of the pre-play zone: a height percentage scales its slope and grows the barrier at
// its end upwards from its base, so the barrier always stands a little above the slope's height.
// The barrier's position is where a run's height and distance are measured from.
class Ramp : public engine::Behaviour {
public:
    float rampSlopeWidth = 0.0f;
    float rampSlopeHeight = 0.0f;
    float barrierRelativeHeight = 0.0f;
    float minSlopeHeight = 1.0f;
    float maxSlopeHeight = 2.0f;
    engine::Ref<engine::Transform> rampSlope;
    engine::Ref<engine::Transform> rampBarrier;
    engine::Ref<engine::SpriteRenderer> rampBarrierSprite;
    engine::Ref<engine::BoxCollider> rampBarrierCollider;
    float currentHeight = 0.0f;
    engine::Vector3 slopeOriginalSize{0.4229065f, 0.4229065f, 0.4229065f};

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // percent in 0..1; values outside are clamped.
    void SetHeightPercent(float percent);
};

}  // namespace game
