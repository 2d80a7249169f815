// The collider components: the shared base and the shapes.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::FindWorld;
using physics_detail::GetWorld;
using physics_detail::ToBt;
using physics_detail::ToGlm;

void Collider::Describe(FieldBuilder<Component>& f) {
    f.Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("contactOffset", &Collider::contactOffset);
}

// The header only forward-declares ReceiverCache, which receivers owns through a unique_ptr. The
// constructor and destructor are therefore defined here, where the type is complete; defaulting
// them in the header would not compile for its other users.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    GetWorld().AddCollider(*this);
}

// The lookup may find no world, in which case there is nothing to leave and the call does nothing.
void Collider::OnDisable() {
    if (auto* world = FindWorld()) world->RemoveCollider(*this);
}

// Only flags the body; no shape is rebuilt here. A collider that is part of no body has nothing to
// flag, so setters may be called before it is enabled.
void Collider::MarkShapeChanged() {
    if (body) body->dirty = true;
}

// Inside the world the answer comes from the body record alone: its own rigidbody first, then
// attachedRigidbody, which may be null. Outside the world there is no record, so the object
// hierarchy is searched instead.
Rigidbody* Collider::AttachedRigidbody() const {
    if (body != nullptr) return body->rigidbody ? body->rigidbody : body->attachedRigidbody;
    return GetComponentInParent<Rigidbody>();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    // Resolve has to come before body and childIndex are read, so that the checks below see the
    // state it leaves behind.
    if (auto* world = FindWorld()) world->Resolve();
    // A negative childIndex must stop here, because the cast to size_t below would turn it into a
    // huge index.
    if (body == nullptr || childIndex < 0 || !body->inWorld) return position;
    const btCollisionShape* shape = body->children[static_cast<size_t>(childIndex)].shape.get();
    // The pair detector works on convex shapes only, and the static_cast to btConvexShape further
    // down is valid only after this test.
    if (shape == nullptr || !shape->isConvex()) return position;
    // The child's transform is relative to its body, so the body's world transform goes on the
    // left.
    const btTransform childWorld = body->rb->getWorldTransform() * body->ChildTransform(childIndex);
    // The distance from a point (a sphere of radius zero) to the shape, with its nearest point.
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    // The point is object A and the collider object B. Bullet reports the contact point on B, so
    // swapping the two would give back the query point instead of the surface point.
    btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(shape), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(position));
    input.m_transformB = childWorld;
    btPointCollector output;
    gjk.getClosestPoints(input, output, nullptr);
    // A distance of zero or less means the point touches the shape or lies inside it, and then the
    // point itself is the answer.
    if (!output.m_hasResult || output.m_distance <= 0) return position;
    return ToGlm(output.m_pointInWorld);
}

// On false, min and max keep whatever the caller had in them. The box is aligned to the world
// axes, so it grows with rotation: a unit cube turned 45° about Y spans about 1.41 in X and Z.
bool Collider::GetBounds(Vector3& min, Vector3& max) const {
    if (auto* world = FindWorld()) world->Resolve();
    if (body == nullptr || childIndex < 0 || !body->inWorld) return false;
    const btTransform childWorld = body->rb->getWorldTransform() * body->ChildTransform(childIndex);
    btVector3 lo, hi;
    body->children[static_cast<size_t>(childIndex)].shape->getAabb(childWorld, lo, hi);
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

// ---------------------------------------------------------------------------------------------

void BoxCollider::Describe(FieldBuilder<Component>& f) {
    // The shared collider fields are described by an explicit call, since a static method does not
    // chain to its base by itself.
    Collider::Describe(f);
    f.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size, &PositiveAxes<3>);
}

// Fields that a box does not use keep their defaults, so comparing two box shapes with operator==
// comes down to center and size.
ColliderShape BoxCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    MarkShapeChanged();
}

void SphereCollider::Describe(FieldBuilder<Component>& f) {
    Collider::Describe(f);
    f.Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius, &PositiveNumber);
}

ColliderShape SphereCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    MarkShapeChanged();
}

void CapsuleCollider::Describe(FieldBuilder<Component>& f) {
    Collider::Describe(f);
    f.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius, &PositiveNumber)
        .Field("height", &CapsuleCollider::height, &PositiveNumber)
        .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void MeshCollider::Describe(FieldBuilder<Component>& f) {
    Collider::Describe(f);
    f.Field("convex", &MeshCollider::convex)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

// The shape points at this component's own vectors and does not copy them, so it must not outlive
// the collider. Comparing shapes compares those pointers, not the data, which leaves revision to
// reveal a change: 8 vertices and 36 indices at revision 1 give 1000003 + 248 + 36 = 1000287, and
// one more vertex gives 1000318.
ColliderShape MeshCollider::GetShape() const {
    ColliderShape s;
    s.kind = convex ? ColliderShape::Kind::convex_mesh : ColliderShape::Kind::triangle_mesh;
    s.vertices = &vertices;
    s.triangles = &triangles;
    // Edits through the fields show as a new size; SetMesh bumps the revision.
    s.revision = revision * 1000003 + static_cast<int>(vertices.size() * 31 + triangles.size());
    return s;
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Makes a new mesh with the same counts as the old one compare as different.
    ++revision;
    MarkShapeChanged();
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::BoxCollider, "BoxCollider")
WRECKWAY_REGISTER_COMPONENT_AS(engine::SphereCollider, "SphereCollider")
WRECKWAY_REGISTER_COMPONENT_AS(engine::CapsuleCollider, "CapsuleCollider")
WRECKWAY_REGISTER_COMPONENT_AS(engine::MeshCollider, "MeshCollider")
