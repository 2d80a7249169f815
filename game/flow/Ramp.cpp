/*
 * Turns one height percentage into the slope's vertical scale and the barrier's sprite and
 * collider size. The height is interpolated between the two slope limits, and a missing slope,
 * sprite or collider is skipped while the others are still set.
 */
#include "game/flow/Ramp.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void Ramp::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = Ramp;
    f.Field("rampSlopeWidth", &C::rampSlopeWidth)
        .Field("rampSlopeHeight", &C::rampSlopeHeight)
        .Field("barrierRelativeHeight", &C::barrierRelativeHeight)
        .Field("minSlopeHeight", &C::minSlopeHeight)
        .Field("maxSlopeHeight", &C::maxSlopeHeight)
        .Field("rampSlope", &C::rampSlope)
        .Field("rampBarrier", &C::rampBarrier)
        .Field("rampBarrierSprite", &C::rampBarrierSprite)
        .Field("rampBarrierCollider", &C::rampBarrierCollider)
        .Field("slopeOriginalSize", &C::slopeOriginalSize);
}

void Ramp::SetHeightPercent(float percent) {
    // Kept as given, before the clamp: 1.5 is stored as 1.5 although the ramp is shaped as for 1.
    currentHeight = percent;
    const float t = std::clamp(percent, 0.0f, 1.0f);
    const float h = minSlopeHeight + (maxSlopeHeight - minSlopeHeight) * t;
    if (engine::Transform* slope = rampSlope.Get()) {
        engine::Vector3 scale = slope->LocalScale();
        scale.y = h * slopeOriginalSize.y;
        slope->SetLocalScale(scale);
    }
    engine::SpriteRenderer* sprite = rampBarrierSprite.Get();
    const float lossyY = rampBarrier ? std::abs(rampBarrier->LossyScale().y) : 1.0f;
    // A barrier flattened to nothing would divide by zero; it keeps its height instead.
    if (lossyY <= 0.0f) return;
    // The size is in the barrier's local units, so its world scale is divided out. With limits 1
    // and 2, a percentage of 0.5 gives h = 1.5; a relative height of 0.5 and a scale of 2 then
    // give b = 1.
    const float b = (h + barrierRelativeHeight) / lossyY;
    const float w = sprite != nullptr ? sprite->size.x : 1.0f;
    if (sprite != nullptr) sprite->SetSize(engine::Vector2(w, b));
    if (engine::BoxCollider* box = rampBarrierCollider.Get()) {
        box->size = engine::Vector3(w, b, box->size.z);
        // The centre moves up by half the height, which keeps the bottom of the box at local y =
        // 0.
        box->center = engine::Vector3(0.0f, b * 0.5f, 0.0f);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::Ramp, "Ramp")
