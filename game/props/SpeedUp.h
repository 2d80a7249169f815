#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A speed-up zone: every physics step each body on a layer of forceMask inside the zone's box
// (the zone collider's transform: its position, rotation and world scale) that moves slower than
// maxRbVelocityMagnitude is pushed along the zone's own right (+X) axis, once per collider of it
// inside. Its arrows light up one after the other, over and over.
class SpeedUp : public engine::Behaviour {
public:
    float force = 0.0f;
    float maxRbVelocityMagnitude = 0.0f;
    engine::ForceMode forceMode = engine::ForceMode::acceleration;
    std::uint32_t forceMask = 0;
    int arrowsCount = 4;
    float arrowsSpacing = 0.75f;  // the arrows' layout, in content
    engine::Ref<engine::BoxCollider> zoneCollider;
    std::vector<engine::Ref<engine::SpriteRenderer>> arrows;
    engine::Color arrowColor1 = engine::Color::White();
    engine::Color arrowColor2 = engine::Color::White();
    float animationSpeed = 0.2f;
    float animationRepeatDelay = 1.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void FixedUpdate() override;

    engine::Vector3 ForceDirection() const;

private:
    engine::Routine AnimateArrows();
    void Paint(int arrow, const engine::Color& color);
};

}  // namespace game
