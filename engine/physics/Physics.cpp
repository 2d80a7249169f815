/*
 * Gives static access to the world's global settings, its layer collision rules and its spatial
 * queries. Settings are read from and written to the world that GetWorld returns, with values
 * brought into range on the way in. Each query first checks its input, then converts it to Bullet
 * types, builds a QueryFilter from the layer mask and trigger option, and passes both to CastRay
 * or Overlap. Ray results come back through ToHit. A refused query returns the same false or empty
 * list as one that finds nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Queries.h"

namespace engine {

using physics_detail::GetWorld;
using physics_detail::IsFinite;
using physics_detail::QueryFilter;
using physics_detail::ToBt;
using physics_detail::ToGlm;
using physics_detail::WorldImpl;

namespace {

// The global trigger setting is looked up for each query, so changing it affects the next one.
// Otherwise only collide includes triggers.
QueryFilter MakeFilter(std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::use_global
                             ? GetWorld().queriesHitTriggers
                             : triggers == QueryTriggerInteraction::collide;
    return filter;
}

// Non-finite input is logged as an error, while a zero direction or a distance of zero or less is
// a quiet miss. Infinity is accepted as a distance and replaced through the reference, so callers
// must use maxDistance only after this call.
bool ValidRay(const Vector3& origin, const Vector3& direction, float& maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("A raycast with a non-finite origin, direction or distance was refused");
        return false;
    }
    // Directions this short are rejected because the callers normalize them, which would divide by
    // almost nothing.
    if (!(glm::length(direction) > 1e-9f) || maxDistance <= 0.0f) return false;
    // An unlimited ray reaches far beyond any level.
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    return true;
}

RaycastHit ToHit(const physics_detail::RayHit& h, const Vector3& origin) {
    RaycastHit hit;
    hit.point = ToGlm(h.point);
    hit.normal = ToGlm(h.normal);
    // Measured from the hit point, so it is in world units whatever the length of the caller's
    // direction vector.
    hit.distance = glm::length(hit.point - origin);
    hit.collider = h.collider;
    hit.rigidbody = h.collider->AttachedRigidbody();
    hit.transform = &h.collider->GetTransform();
    return hit;
}

// Wraps and does not saturate: 32 becomes 0, 33 becomes 1 and -1 becomes 31. The result can always
// index the 32 layer masks.
int ClampLayer(int layer) {
    return layer & 31;
}

}  // namespace

Vector3 Physics::Gravity() {
    return GetWorld().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Log::Error("A non-finite gravity was refused");
        return;
    }
    WorldImpl& w = GetWorld();
    w.gravity = g;
    w.world.setGravity(ToBt(g));
    // Bullet keeps gravity per body and does not move sleeping ones, so each body that uses
    // gravity gets the new value and is woken. Without the wake-up, a resting body would stay put
    // after gravity turned.
    for (auto& body : w.bodies) {
        if (body->rb && body->rigidbody && body->rigidbody->useGravity) {
            body->rb->setGravity(ToBt(g));
            body->rb->activate(true);
        }
    }
}

int Physics::DefaultSolverIterations() {
    return GetWorld().solverIterations;
}
void Physics::SetDefaultSolverIterations(int value) {
    // Keeps at least one solver pass, whatever the caller asks for.
    GetWorld().solverIterations = std::max(1, value);
}
int Physics::DefaultSolverVelocityIterations() {
    return GetWorld().solverVelocityIterations;
}
void Physics::SetDefaultSolverVelocityIterations(int value) {
    GetWorld().solverVelocityIterations = std::max(1, value);
}
float Physics::BounceThreshold() {
    return GetWorld().bounceThreshold;
}
void Physics::SetBounceThreshold(float value) {
    // NaN and infinity leave the old value in place without a message; negative values become 0.
    if (std::isfinite(value)) GetWorld().bounceThreshold = std::max(0.0f, value);
}
float Physics::DefaultContactOffset() {
    return GetWorld().defaultContactOffset;
}
void Physics::SetDefaultContactOffset(float value) {
    if (std::isfinite(value)) GetWorld().defaultContactOffset = std::max(0.0f, value);
}
bool Physics::QueriesHitTriggers() {
    return GetWorld().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    GetWorld().queriesHitTriggers = value;
}

// Both masks change together to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in
// mask 3 and bit 3 in mask 5. The same layer twice switches collisions within that layer.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    WorldImpl& w = GetWorld();
    const int a = ClampLayer(layerA);
    const int b = ClampLayer(layerB);
    auto& ma = w.layerMasks[static_cast<size_t>(a)];
    auto& mb = w.layerMasks[static_cast<size_t>(b)];
    if (ignore) {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    } else {
        ma |= 1u << b;
        mb |= 1u << a;
    }
    // All masks are examined, since allowing one pair again says nothing about the others.
    w.filtersActive = std::any_of(w.layerMasks.begin(), w.layerMasks.end(),
                                  [](std::uint32_t m) { return m != 0xFFFFFFFFu; });
    // Existing contacts were made under the previous masks, so they are dropped for the new ones
    // to take effect.
    w.DropAllContacts();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !GetWorld().LayersCollide(ClampLayer(layerA), ClampLayer(layerB));
}

std::uint32_t Physics::GetLayerCollisionMask(int layer) {
    return GetWorld().layerMasks[static_cast<size_t>(ClampLayer(layer))];
}

void Physics::SetLayerCollisionMask(int layer, std::uint32_t mask) {
    // The matrix is symmetric: layer a collides with b exactly when b collides with a.
    for (int other = 0; other < 32; ++other) {
        // Goes through every layer, this one included, and updates the other side too. A mask of 1
        // for layer 4 leaves it colliding with layer 0 alone and clears bit 4 in masks 1 to 31.
        // Contacts are dropped on each pass.
        IgnoreLayerCollision(layer, other, !LayerIsInMask(other, mask));
    }
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    GetWorld().SetIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return GetWorld().PairIgnored(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Must run before the end point is computed: an infinite distance times a zero direction
    // component would give NaN. hit is left untouched unless the ray finds something.
    if (!ValidRay(origin, direction, maxDistance)) return false;
    const Vector3 to = origin + glm::normalize(direction) * maxDistance;
    auto hits = physics_detail::CastRay(GetWorld(), ToBt(origin), ToBt(to),
                                        MakeFilter(layerMask, triggers), false);
    if (hits.empty()) return false;
    hit = ToHit(hits.front(), origin);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!ValidRay(origin, direction, maxDistance)) return out;
    const Vector3 to = origin + glm::normalize(direction) * maxDistance;
    // Hits keep the order in which CastRay returns them.
    for (const auto& h : physics_detail::CastRay(GetWorld(), ToBt(origin), ToBt(to),
                                                 MakeFilter(layerMask, triggers), true)) {
        out.push_back(ToHit(h, origin));
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("A sphere overlap with a non-finite centre or a bad radius was refused");
        return {};
    }
    // A radius of 0 is allowed and raised to a tiny sphere, so a point can be tested.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return physics_detail::Overlap(GetWorld(), sphere,
                                   btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                   MakeFilter(layerMask, triggers));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation)) {
        Log::Error("A box overlap with a non-finite centre, size or rotation was refused");
        return {};
    }
    // Negative half extents count by their size and flat boxes get a minimum thickness: (-2, 0, 1)
    // becomes (2, 0.0001, 1).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
    // Bullet keeps a box's margin inside its extents, so removing it leaves the size unchanged and
    // makes the core the full box.
    box.setMargin(0);
    // The rotation is normalized because a quaternion of another length does not describe a pure
    // rotation; glm turns a zero one into the identity.
    return physics_detail::Overlap(
        GetWorld(), box, physics_detail::MakeTransform(center, glm::normalize(orientation)),
        MakeFilter(layerMask, triggers));
}

}  // namespace engine
