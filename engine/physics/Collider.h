#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct Body;
struct ReceiverCache;
struct WorldImpl;
}  // namespace physics_detail

// The geometry a collider gives the world, in the collider's own space (before scale).
struct ColliderShape {
    enum class Kind { none, box, sphere, capsule, convex_mesh, triangle_mesh };
    Kind kind = Kind::none;
    Vector3 center{0.0f};
    Vector3 size{1.0f};                              // box: full extents
    float radius = 0.5f;                             // sphere, capsule
    float height = 2.0f;                             // capsule: end to end
    int direction = 1;                               // capsule: 0 = X, 1 = Y, 2 = Z
    const std::vector<Vector3>* vertices = nullptr;  // meshes
    const std::vector<int>* triangles = nullptr;     // triangle meshes: three indices per triangle
    int revision = 0;                                // meshes: bumped when the vertex data changes
    bool operator==(const ColliderShape&) const = default;
};

// The base of every collider. Colliders of an object and its children under a Rigidbody form that
// body's one compound shape; colliders with no body above them are static. A trigger reports
// overlaps (OnTrigger hooks) instead of colliding.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    // Surface material; two touching colliders use the average of their values.
    float friction = 0.6f;
    float bounciness = 0.0f;
    // Surfaces closer than the sum of the two offsets count as touching; negative takes the
    // world's default contact offset when the collider is enabled.
    float contactOffset = -1.0f;

    static void Describe(FieldBuilder<Component>& f);

    // The body that moves this collider, if any.
    Rigidbody* AttachedRigidbody() const;
    // The point of the collider nearest to position (position itself when inside). A triangle
    // mesh, a collider outside the world or a wheel returns position unchanged.
    Vector3 ClosestPoint(const Vector3& position) const;
    // World-space bounding box of the collider as the world sees it (empty when not in it).
    bool GetBounds(Vector3& min, Vector3& max) const;

    virtual ColliderShape GetShape() const = 0;
    // Wheels are colliders without a shape: they probe the ground with a ray.
    virtual bool HasShape() const { return true; }

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

protected:
    Collider();
    // Call after changing the geometry from code; field edits are picked up at the next step too.
    void MarkShapeChanged();

    friend struct physics_detail::WorldImpl;
    // The world's body this collider is part of (for a wheel: the body it carries).
    physics_detail::Body* body = nullptr;
    int childIndex = -1;

private:
    bool registered = false;
    std::unique_ptr<physics_detail::ReceiverCache> receivers;
    // Instance ids of the colliders this one does not collide with.
    std::vector<std::uint64_t> ignoredWith;
};

}  // namespace engine
