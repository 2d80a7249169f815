/*
 * Turns a fill value into the bar's X scale and keeps the bar at its target. SetValue only records
 * where the fill should go; Update then eases toward it frame by frame, while SetValueHard
 * rescales at once. Both paths rest on the transform and full-size scale that Awake captures, so
 * Awake has to run first.
 */
#include "game/props/WorldHealthbar.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace game {

void WorldHealthbar::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = WorldHealthbar;
    f.Field("followTarget", &C::followTarget)
        .Field("healthbarBackground", &C::healthbarBackground)
        .Field("followOffset", &C::followOffset)
        .Field("aboveSpriteRenderer", &C::aboveSpriteRenderer)
        .Field("belowSpriteRenderer", &C::belowSpriteRenderer)
        .Field("smoothTime", &C::smoothTime)
        .Field("value", &C::value)
        .Field("targetValue", &C::targetValue)
        .Field("percistence", &C::percistence)
        .Message("SetValue", &C::SetValue)
        .Message("SetValueHard", &C::SetValueHard)
        .Message("ShowHealthbar", &C::ShowHealthbar);
}

void WorldHealthbar::Awake() {
    t.Reset(&GetTransform());
    startLocalScale = GetTransform().LocalScale();
}

void WorldHealthbar::SetValue(float v) {
    targetValue = std::clamp(v, 0.0f, 1.0f);
    calculate = true;
}

void WorldHealthbar::SetValueHard(float v) {
    // Easing stops here, or the next Update would pull the fill back toward the old targetValue.
    calculate = false;
    value = v;
    ApplyFill();
}

void WorldHealthbar::ShowHealthbar(bool show) {
    if (engine::SpriteRenderer* above = aboveSpriteRenderer.Get()) above->SetEnabled(show);
    if (engine::SpriteRenderer* below = belowSpriteRenderer.Get()) below->SetEnabled(show);
}

void WorldHealthbar::ApplyFill() {
    // Multiplies the scale saved in Awake, not the current one, so repeated calls don't compound:
    // 2 wide at 0.25 gives 0.5.
    if (engine::Transform* bar = t.Get())
        bar->SetLocalScale({startLocalScale.x * value, startLocalScale.y, 0.0f});
}

void WorldHealthbar::Update() {
    engine::Transform* bar = t.Get();
    if (bar == nullptr) return;
    if (calculate) {
        if (std::abs(targetValue - value) < percistence) {
            calculate = false;
        } else {
            const float dt = engine::Time::DeltaTime();
            value = engine::Mathf::SmoothDamp(value, targetValue, smoothDamp, smoothTime * dt, dt);
            ApplyFill();
        }
    }
    const engine::Transform* target = followTarget.Get();
    if (target == nullptr) return;
    // Half the full scale is subtracted, not half the current fill, so the bar doesn't slide as it
    // empties.
    bar->SetPosition(target->Position() + followOffset - 0.5f * startLocalScale);
    if (engine::Transform* background = healthbarBackground.Get())
        background->SetPosition(bar->Position());
}

WRECKWAY_REGISTER_COMPONENT(WorldHealthbar)

}  // namespace game
