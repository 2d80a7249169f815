/*
 * Runs two things side by side. The Fade routine, started in Awake, sets the notification's
 * lifetime, while Update keeps the line stretched between the icon and the target and enforces
 * maxDistance. Either one can destroy the object.
 */
#include "game/effects/FloatingInGameNotification.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"

namespace game {
namespace {
// How fast a followed icon closes on its leash length, per second.
constexpr float catchUpRate = 7.0f;
}  // namespace

void FloatingInGameNotification::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("icon", &FloatingInGameNotification::icon)
        .Field("line", &FloatingInGameNotification::line)
        .Field("lineSr", &FloatingInGameNotification::lineSr)
        .Field("target", &FloatingInGameNotification::target)
        .Field("lineAnchorOffset", &FloatingInGameNotification::lineAnchorOffset)
        .Field("lineTargetOffset", &FloatingInGameNotification::lineTargetOffset)
        .Field("maxDistance", &FloatingInGameNotification::maxDistance)
        .Field("iconMoveSpeed", &FloatingInGameNotification::iconMoveSpeed)
        .Field("offsetType", &FloatingInGameNotification::offsetType)
        .Field("alphaCurve", &FloatingInGameNotification::alphaCurve)
        .Field("alphaCurveTime", &FloatingInGameNotification::alphaCurveTime)
        .Field("enableFollowingTarget", &FloatingInGameNotification::enableFollowingTarget)
        .Field("label", &FloatingInGameNotification::label);
}

void FloatingInGameNotification::SetLabel(const std::string& text) {
    if (label) label->text = text;
}

void FloatingInGameNotification::Awake() {
    if (line) startLineSize = line->LocalScale();
    StartRoutine(Fade());
}

// The renderers are collected once, so children added later do not fade; each reference is checked
// every frame in case its object is gone. With alphaCurveTime 0.5 and frames of 0.02 seconds, t
// grows by 0.04 a frame, about 25 frames in all.
engine::Routine FloatingInGameNotification::Fade() {
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    for (engine::SpriteRenderer* sr :
         GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderers.emplace_back(sr);
    std::vector<engine::Ref<engine::TextMesh>> words;
    for (engine::TextMesh* text : GetGameObject().GetComponentsInChildren<engine::TextMesh>(true))
        words.emplace_back(text);
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime() / alphaCurveTime;
        const float alpha = alphaCurve.Evaluate(t);
        for (const auto& sr : renderers) {
            if (sr) sr->color.a = alpha;
        }
        for (const auto& text : words) {
            if (text) text->color.a = alpha;
        }
        // Waiting after the write lets the last alpha stand for a frame before the object is
        // destroyed.
        co_await engine::WaitFrame{};
    }
    engine::Object::Destroy(&GetGameObject());
}

engine::Vector3 FloatingInGameNotification::Anchor() const {
    const engine::Vector3 at = icon ? icon->Position() : GetTransform().Position();
    return at + lineAnchorOffset;
}

// Needs a target; Update checks for one first. For an unrotated target at scale 2, offset (0, 1,
// 0) lands 2 above it when local and 1 above when world.
engine::Vector3 FloatingInGameNotification::TargetPoint() const {
    if (offsetType == TargetRelativeOffset::local) return target->TransformPoint(lineTargetOffset);
    return target->Position() + lineTargetOffset;
}

void FloatingInGameNotification::Update() {
    if (!target) return;
    const engine::Vector3 p = TargetPoint();
    engine::Vector3 d = p - Anchor();
    float length = glm::length(d);
    if (length > maxDistance) {
        if (enableFollowingTarget && icon) {
            // Close in on the point maxDistance short of the target, along the line from it.
            const engine::Vector3 at = icon->Position();
            const engine::Vector3 toTarget = p - at;
            const float away = glm::length(toTarget);
            // With the icon at x = 0, the target at x = 5 and maxDistance 3, the leash ends at x =
            // 2. The distance here can be zero even though length was too great, since length
            // includes lineAnchorOffset.
            const engine::Vector3 leashEnd = away > 0.0f ? p - toTarget / away * maxDistance : at;
            // A frame of 0.02 seconds covers 0.14 of the gap; the cap keeps a long frame from
            // overshooting.
            const float k = std::min(engine::Time::DeltaTime() * catchUpRate, 1.0f);
            icon->SetPosition(at + (leashEnd - at) * k);
            // The icon has moved, so the line must be measured again.
            d = p - Anchor();
            length = glm::length(d);
        } else if (!enableFollowingTarget) {
            // The line is still drawn this frame; the notification goes at its end.
            engine::Object::Destroy(&GetGameObject());
        }
    }
    if (!line) return;
    // Divides out the line's own scale: length 3 at scale 0.5 gives size 6, drawn as 3.
    if (lineSr && startLineSize.y != 0.0f) lineSr->size = {1.0f, length / startLineSize.y};
    line->SetPosition(Anchor() + d * 0.5f);
    // A zero-length line has no direction, so it keeps its last rotation.
    if (length > 0.0f) {
        // The line's up axis along d, turned on the game's plane.
        const float degrees = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
        // The 90 is taken off because the angle is measured from the x axis: a target straight
        // above gives 0, one to the right gives -90.
        line->SetRotation(engine::Euler(0.0f, 0.0f, degrees));
    }
}

WRECKWAY_REGISTER_COMPONENT(FloatingInGameNotification)

}  // namespace game
