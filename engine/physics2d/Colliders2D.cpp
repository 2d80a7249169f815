/*
 * Enters 2D colliders into the physics world while they are enabled and gives each shape's outline
 * from its current fields. Attached-body and point queries go through the body the world assigned,
 * which may be null. Each concrete class describes the shared fields first and then its own.
 * Outlines leave out offset and scale.
 */
#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/World2DImpl.h"

namespace engine {

using physics2d_detail::FindWorld2D;
using physics2d_detail::GetWorld2D;

void Collider2D::Describe(FieldBuilder<Component>& f) {
    f.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density);
}

void Collider2D::OnEnable() {
    GetWorld2D().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Without a world there is nothing to leave, so a null result is simply passed over.
    if (auto* world = FindWorld2D()) world->RemoveCollider(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Before a body is assigned, the answer comes from searching the object and its parents.
    if (body != nullptr) return body->attachedRigidbody;
    return GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    // Pending changes are settled first, as they may replace body, which is therefore read only
    // afterwards.
    if (auto* world = FindWorld2D()) world->Resolve();
    if (body == nullptr || body->body == nullptr) return false;
    // One body can carry the fixtures of several colliders, so only those belonging to this one
    // are tested.
    for (b2Fixture* f = body->body->GetFixtureList(); f; f = f->GetNext()) {
        if (physics2d_detail::World2DImpl::ColliderOf(f) == this &&
            f->TestPoint(b2Vec2(point.x, point.y))) {
            return true;
        }
    }
    return false;
}

void BoxCollider2D::Describe(FieldBuilder<Component>& f) {
    Collider2D::Describe(f);
    f.Field("size", &BoxCollider2D::size, &PositiveAxes<2>);
}

Collider2D::Outline BoxCollider2D::GetOutline() const {
    // Taking the absolute value keeps the corners counter-clockwise for negative sizes: (2,-4)
    // gives half extents (1,2).
    const Vector2 h = glm::abs(size) * 0.5f;
    return {Outline::Kind::polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, 0.0f};
}

void CircleCollider2D::Describe(FieldBuilder<Component>& f) {
    Collider2D::Describe(f);
    f.Field("radius", &CircleCollider2D::radius, &PositiveNumber);
}

Collider2D::Outline CircleCollider2D::GetOutline() const {
    return {Outline::Kind::circle, {}, radius};
}

void PolygonCollider2D::Describe(FieldBuilder<Component>& f) {
    Collider2D::Describe(f);
    f.Field("points", &PolygonCollider2D::points);
}

Collider2D::Outline PolygonCollider2D::GetOutline() const {
    return {Outline::Kind::polygon, points, 0.0f};
}

void EdgeCollider2D::Describe(FieldBuilder<Component>& f) {
    Collider2D::Describe(f);
    f.Field("points", &EdgeCollider2D::points);
}

Collider2D::Outline EdgeCollider2D::GetOutline() const {
    return {Outline::Kind::edges, points, 0.0f};
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::BoxCollider2D, "BoxCollider2D")
WRECKWAY_REGISTER_COMPONENT_AS(engine::CircleCollider2D, "CircleCollider2D")
WRECKWAY_REGISTER_COMPONENT_AS(engine::PolygonCollider2D, "PolygonCollider2D")
WRECKWAY_REGISTER_COMPONENT_AS(engine::EdgeCollider2D, "EdgeCollider2D")
