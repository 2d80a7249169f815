#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace game {

// How a notification's line end is placed on its target.
enum class TargetRelativeOffset {
    world = 0,  // the target's position plus the offset
    local = 1,  // the offset carried by the target's position, rotation and scale
};

// A small icon in the world tied to a target by a thin line, with words on it when it has a label.
// It fades along its curve (sprites and words together) and then removes itself; a line that would
// grow longer than maxDistance either pulls the icon after the target or, when following is off,
// removes the notification.
class FloatingInGameNotification : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> icon;
    engine::Ref<engine::Transform> line;
    engine::Ref<engine::SpriteRenderer> lineSr;  // sliced, drawn at an explicit size
    engine::Ref<engine::Transform> target;
    engine::Vector3 lineAnchorOffset{0.0f};
    engine::Vector3 lineTargetOffset{0.0f};
    float maxDistance = 3.0f;
    float iconMoveSpeed = 7.0f;  // the icon catches up at a fixed rate of 7
    TargetRelativeOffset offsetType = TargetRelativeOffset::world;
    engine::AnimationCurve alphaCurve;
    float alphaCurveTime = 0.5f;
    bool enableFollowingTarget = false;
    engine::Vector3 startLineSize{1.0f};
    // The words on the icon ("+15 $"), when the icon carries any.
    engine::Ref<engine::TextMesh> label;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Update() override;
    // Writes the icon's words; nothing when it has no label.
    void SetLabel(const std::string& text);

private:
    engine::Routine Fade();
    engine::Vector3 Anchor() const;
    engine::Vector3 TargetPoint() const;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::TargetRelativeOffset, {"world", game::TargetRelativeOffset::world},
                    {"local", game::TargetRelativeOffset::local});
