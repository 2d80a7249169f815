/*
 * Turns this object's movement between frames into an opposite shift of the background items.
 * Awake records the position and starting zoom and scatters the items; LateUpdate measures against
 * both and moves the recorded position on. Both set camSizeFactor before calling UpdateViewRect,
 * whose corners decide where items are placed and wrapped.
 */
#include "game/camera/CameraParallax.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

void ParallaxItem::Describe(engine::FieldBuilder<ParallaxItem>& f) {
    f.Field("root", &ParallaxItem::root)
        .Field("scrollFactor", &ParallaxItem::scrollFactor)
        .Field("clampBoxBounds", &ParallaxItem::clampBoxBounds);
}

void CameraParallax::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("cam", &CameraParallax::cam)
        .Field("itemsHolder", &CameraParallax::itemsHolder)
        .Field("scrollSpeed", &CameraParallax::scrollSpeed)
        .Field("items", &CameraParallax::items);
}

void CameraParallax::UpdateViewRect() {
    if (!cam) return;
    const float a = cam->Aspect();
    const float s = cam->orthographicSize;
    // Dividing by camSizeFactor gives the corners in the scaled holder's units: at half-height 10,
    // aspect 2 and factor 2 the right edge is 10, the same as at half-height 5 and factor 1.
    minLocalCorner = engine::Vector3(-s * a, -s, 0.0f) / camSizeFactor;
    maxLocalCorner = engine::Vector3(s * a, s, 0.0f) / camSizeFactor;
}

void CameraParallax::Awake() {
    lastPosition = GetGameObject().GetTransform().Position();
    if (cam && cam->orthographicSize > 0.0f) defaultCamOrthSize = cam->orthographicSize;
    camSizeFactor = 1.0f;
    UpdateViewRect();
    for (ParallaxItem& item : items) {
        if (!item.root) continue;
        item.root->SetLocalScale(item.root->LocalScale() * 2.0f);
        item.clampBoxBounds *= 2.0f;
        // Taken after the doubling, so it matches the doubled scale. LateUpdate derives every
        // extent from it, which keeps zoom changes from compounding.
        item.clampBoxStartBounds = item.clampBoxBounds;
        const engine::Vector2 b = item.clampBoxStartBounds;
        const float x = engine::Random::Range(minLocalCorner.x - b.x, maxLocalCorner.x + b.x);
        const float y =
            0.5f * engine::Random::Range(minLocalCorner.y - b.y, maxLocalCorner.y + b.y);
        item.root->SetLocalPosition(engine::Vector3(x, y, item.root->LocalPosition().z));
    }
}

void CameraParallax::LateUpdate() {
    const engine::Vector3 position = GetGameObject().GetTransform().Position();
    motion = lastPosition - position;
    lastPosition = position;

    if (cam && defaultCamOrthSize > 0.0f)
        camSizeFactor = cam->orthographicSize / defaultCamOrthSize;
    // UpdateViewRect divides by this, so a zero zoom must not get through.
    if (camSizeFactor <= 0.0f) camSizeFactor = 1.0f;
    UpdateViewRect();
    if (itemsHolder) itemsHolder->SetLocalScale(engine::Vector3(camSizeFactor));

    for (ParallaxItem& item : items) {
        item.clampBoxBounds = item.clampBoxStartBounds * camSizeFactor;
        if (!item.root) continue;
        engine::Vector3 p = item.root->LocalPosition() + motion * scrollSpeed * item.scrollFactor;
        p.z = 100.0f;
        const float bx = 0.25f * item.clampBoxBounds.x;
        const float by = 0.25f * item.clampBoxBounds.y;
        // With a right edge at 10 and bx 2, an item moving right wraps once past 12 and lands at
        // -12. The motion test lets an item that starts outside the view drift in.
        if (motion.x > 0.0f && maxLocalCorner.x < p.x - bx) p.x = minLocalCorner.x - bx;
        if (motion.x < 0.0f && minLocalCorner.x > p.x + bx) p.x = maxLocalCorner.x + bx;
        if (motion.y > 0.0f && maxLocalCorner.y < p.y - by) p.y = minLocalCorner.y - by;
        if (motion.y < 0.0f && minLocalCorner.y > p.y + by) p.y = maxLocalCorner.y + by;
        item.root->SetLocalPosition(p);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CameraParallax, "CameraParallax")
