#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A health bar floating in the world over its target. Its fill is its X scale: SetValue eases the
// fill to a new value, SetValueHard sets it at once. The bar's left end sits at the target plus
// followOffset, less half the bar's full scale, and its background follows it there.
class WorldHealthbar : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> healthbarBackground;
    engine::Vector3 followOffset{0.0f};
    engine::Ref<engine::SpriteRenderer> aboveSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> belowSpriteRenderer;
    // The smoothing time, in frame times.
    float smoothTime = 0.3f;
    float value = 1.0f;
    float targetValue = 1.0f;
    // Closer than this to the target the easing stops.
    float percistence = 0.01f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Update() override;

    void SetValue(float v);
    void SetValueHard(float v);
    void ShowHealthbar(bool show);
    bool IsSmoothing() const { return calculate; }

private:
    void ApplyFill();
    engine::Ref<engine::Transform> t;
    float smoothDamp = 0.0f;
    engine::Vector3 startLocalScale{1.0f};
    bool calculate = false;
};

}  // namespace game
