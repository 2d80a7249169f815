#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/camera/CameraFollow.h"

namespace game {

// Where the level camera looks while a shop shows its live preview (the vehicle at the shop's
// anchor, the dressed stickman): the camera leaves its target alone and holds a framing around
// the preview until the shop closes, then goes back to following. A size of 0 leaves the camera
// where it is.
struct ShopPreviewCamera {
    // From the preview's position to the centre of the view.
    engine::Vector3 offset{0.0f};
    // Orthographic half-height of the framing.
    float size = 0.0f;
    CameraStateTransition transition;

    static void Describe(engine::FieldBuilder<ShopPreviewCamera>& f);

    void Frame(const engine::Transform* preview);
    // A return the camera refuses while it still moves in is made as soon as it can be.
    void Release();

private:
    engine::Ref<CameraFollow> framedBy;
    engine::RoutineHandle pendingReturn;
};

}  // namespace game
