/*
 * Trigger callbacks remember one water volume, and each physics step tests the body's position
 * against that water's drawn bounds before any force is worked out. Inside them, the step finds
 * the surface height, asks the shared 3D lift rule for a strength and pushes at a point offset
 * from the body's position. Start has to run first, since it fetches the body and sets that
 * offset.
 */
#include "game/props/Buoyancy2D.h"

#include <cmath>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Drawable.h"
#include "game/props/Buoyancy.h"

namespace game {

void Buoyancy2D::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = Buoyancy2D;
    f.Field("factor", &C::factor)
        .Field("damper", &C::damper)
        .Field("sinking", &C::sinking)
        .Field("centerOfMass", &C::centerOfMass)
        .Field("raycastingDetection", &C::raycastingDetection)
        .Field("buoyancyDetectionLayers", &C::buoyancyDetectionLayers);
}

void Buoyancy2D::Start() {
    body.Reset(GetGameObject().GetComponent<engine::Rigidbody2D>());
    if (engine::Rigidbody2D* rb = body.Get()) {
        rb->SetCenterOfMass(engine::Vector2(centerOfMass.x, centerOfMass.y));
    }
    // Lift acts on the opposite side of the body's origin from the centre of mass, so a tilted
    // body is turned back upright. A centre of mass of (0, -0.5) gives a lift point 0.5 above the
    // origin.
    center = -centerOfMass;
}

void Buoyancy2D::OnTriggerEnter2D(engine::Collider2D& other) {
    // The first water entered is kept until its own exit; other waters entered meanwhile are
    // ignored.
    if (currentWaterTransform || !Buoyancy::IsWaterObject(other.GetGameObject())) return;
    currentWaterTransform.Reset(&other.GetTransform());
    currentWaterCollider.Reset(&other);
}

void Buoyancy2D::OnTriggerExit2D(engine::Collider2D& other) {
    if (currentWaterCollider.Get() != &other) return;
    currentWaterTransform.Reset();
    currentWaterCollider.Reset();
}

bool Buoyancy2D::InsideWaterBounds(const engine::Transform& water, engine::Vector2 position) const {
    const auto* drawn = water.GetGameObject().GetComponent<engine::Drawable>();
    // Water without a drawable has no bounds, so nothing floats in it. Points exactly on an edge
    // count as inside.
    if (drawn == nullptr) return false;
    const engine::Drawable::Bounds bounds = drawn->WorldBounds();
    return position.x >= bounds.min.x && position.x <= bounds.max.x && position.y >= bounds.min.y &&
           position.y <= bounds.max.y;
}

float Buoyancy2D::WaterHeight(const engine::Transform& water) const {
    if (!raycastingDetection) return water.LocalScale().y * 2.5f;
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(body->Position(), engine::Vector2(0.0f, 1.0f),
                                   std::numeric_limits<float>::infinity(), buoyancyDetectionLayers);
    // The surface is where the ray meets the water.
    if (hit && hit.collider->GetGameObject().GetName() == "Water") {
        // Doubled because FixedUpdate halves the height again: a hit 3 above the water's position
        // returns 6 and puts the surface 3 above it. A miss, or a first hit on something else,
        // returns 0, which puts the surface at the water's position.
        return (hit.point.y - water.Position().y) * 2.0f;
    }
    return 0.0f;
}

void Buoyancy2D::FixedUpdate() {
    engine::Rigidbody2D* rb = body.Get();
    const engine::Transform* water = currentWaterTransform.Get();
    if (rb == nullptr || water == nullptr || !currentWaterCollider ||
        !InsideWaterBounds(*water, rb->Position())) {
        triggered = false;
        return;
    }
    triggered = true;
    const float turn = glm::radians(rb->Rotation());
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // Turns the offset with the body: at 90 degrees an offset of (0, 0.5) becomes (-0.5, 0).
    const engine::Vector2 p =
        rb->Position() + engine::Vector2(c * center.x - s * center.y, s * center.x + c * center.y);
    const float surface = water->Position().y + 0.5f * WaterHeight(*water);
    const float f = Buoyancy::Lift(factor, sinking, p.y, surface);
    if (f > factor) {
        // Rising weakens the push and sinking strengthens it, which damps the bobbing. With f = 1,
        // damper = 0.3 and an upward speed of 2, the factor on gravity is 1 - 0.6 = 0.4.
        const engine::Vector3 lift = -engine::Physics::Gravity() * (f - rb->Velocity().y * damper);
        rb->AddForceAtPosition(engine::Vector2(lift.x, lift.y), p, engine::ForceMode2D::force);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::Buoyancy2D, "Buoyancy2D")
