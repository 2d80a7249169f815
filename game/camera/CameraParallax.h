#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"

namespace game {

// One decorative background item of the parallax layer.
struct ParallaxItem {
    engine::Ref<engine::Transform> root;
    float scrollFactor = 1.0f;
    // The item's current extent, and its extent at the starting zoom.
    engine::Vector2 clampBoxBounds{0.0f};
    engine::Vector2 clampBoxStartBounds{0.0f};

    static void Describe(engine::FieldBuilder<ParallaxItem>& f);
};

// Scrolls background items against the camera's movement, each at its own rate, and wraps an item
// that leaves the view round to the other side, so a few items make an endless background. The
// item layer (a child of the camera) scales with the zoom, so the items keep their apparent size.
class CameraParallax : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> itemsHolder;
    engine::Vector3 motion{0.0f};
    float scrollSpeed = 10.0f;
    float defaultCamOrthSize = 5.0f;
    std::vector<ParallaxItem> items;
    engine::Vector3 lastPosition{0.0f};
    float camSizeFactor = 1.0f;
    engine::Vector3 minLocalCorner{0.0f};
    engine::Vector3 maxLocalCorner{0.0f};

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateViewRect();
};

}  // namespace game
