/*
 * Serves game code with static calls that fetch the current engine's 2D world and read or change
 * its gravity, trigger and layer settings. Raycast first lets the world take in pending structural
 * changes, then collects the nearest accepted fixture through a callback and completes the hit
 * from it. The layer masks set here are the ones the contact filter consults, while a ray is
 * filtered by its own mask.
 */
#include "engine/physics2d/Physics2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/detail/World2DImpl.h"

namespace engine {

using physics2d_detail::GetWorld2D;
using physics2d_detail::World2DImpl;

Vector2 Physics2D::Gravity() {
    const b2Vec2 g = GetWorld2D().world.GetGravity();
    return Vector2(g.x, g.y);
}

void Physics2D::SetGravity(const Vector2& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        Log::Error("A non-finite 2D gravity was refused");
        return;
    }
    GetWorld2D().world.SetGravity(b2Vec2(g.x, g.y));
}

bool Physics2D::QueriesHitTriggers() {
    return GetWorld2D().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool value) {
    GetWorld2D().queriesHitTriggers = value;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    auto& masks = GetWorld2D().layerMasks;
    // Only the low five bits count, so layer 33 means layer 1 and the index stays within the 32
    // masks.
    const int a = layerA & 31;
    const int b = layerB & 31;
    // Both entries change so the pair reads the same in either order: ignoring 3 and 5 clears bit
    // 5 of mask 3 and bit 3 of mask 5.
    if (ignore) {
        masks[static_cast<size_t>(a)] &= ~(1u << b);
        masks[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        masks[static_cast<size_t>(a)] |= 1u << b;
        masks[static_cast<size_t>(b)] |= 1u << a;
    }
    // Box2D keeps contacts whose filter changed until told to look again.
    for (b2Body* body = GetWorld2D().world.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return ((GetWorld2D().layerMasks[static_cast<size_t>(layerA & 31)] >> (layerB & 31)) & 1u) == 0;
}

namespace {

struct ClosestRay : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    RaycastHit2D hit;
    // Box2D reports fixtures in no set order. Returning the fraction cuts the ray at this hit, so
    // later reports are nearer and the last one stored is the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = World2DImpl::ColliderOf(f);
        if (c == nullptr || (f->IsSensor() && !triggers) ||
            ((mask >> (c->GetGameObject().Layer() & 31)) & 1u) == 0) {
            return -1.0f;  // filtered: go on
        }
        hit.collider = c;
        hit.point = Vector2(point.x, point.y);
        hit.normal = Vector2(normal.x, normal.y);
        hit.fraction = fraction;
        return fraction;
    }
};

}  // namespace

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                std::uint32_t layerMask) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance)) {
        Log::Error("A 2D raycast with a non-finite origin, direction or distance was refused");
        return {};
    }
    // A direction this short can't be normalised; the empty hit converts to false.
    if (!(glm::length(direction) > 1e-9f) || distance <= 0.0f) return {};
    // An infinite length would give a non-finite end point.
    if (!std::isfinite(distance)) distance = 1e5f;
    World2DImpl& world = GetWorld2D();
    // Colliders added or removed since the last step must be in Box2D before the cast.
    world.Resolve();
    ClosestRay ray;
    ray.mask = layerMask;
    ray.triggers = world.queriesHitTriggers;
    const Vector2 end = origin + glm::normalize(direction) * distance;
    world.world.RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (ray.hit.collider) {
        // A fraction of 0.25 over a distance of 8 gives 2.
        ray.hit.distance = ray.hit.fraction * distance;
        ray.hit.rigidbody = ray.hit.collider->AttachedRigidbody();
    }
    return ray.hit;
}

}  // namespace engine
