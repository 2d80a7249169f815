/*
 * Turns collider geometry and a world scale into a Bullet shape, and measures finished shapes.
 * BuildShape picks a branch by kind and stores the result in the ChildShape it is given; convex
 * meshes, and triangle meshes on moving bodies, go through MakeHull. A triangle mesh on a body
 * that does not move also leaves its scaled vertices and indices in the ChildShape, because Bullet
 * reads them in place, so those arrays must live unchanged as long as the shape does.
 */
#include "engine/physics/detail/Shapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::physics_detail {
namespace {

// Hull and mesh surfaces sit this far outside their vertices; small, so limbs touch where drawn.
constexpr btScalar meshMargin = 0.005;

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Vertices take the signed scale, so a mirrored object gets a mirrored hull. Points go in with the
// bounds update switched off, and the bounds are worked out once after the loop instead of once
// per vertex.
std::unique_ptr<btCollisionShape> MakeHull(const std::vector<Vector3>& vertices,
                                           const Vector3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : vertices)
        hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    // Keeps only the points that are corners of the hull, which shortens the support searches of
    // later collision tests.
    hull->optimizeConvexHull();
    hull->setMargin(meshMargin);
    return hull;
}

}  // namespace

bool BuildShape(ChildShape& child, const ColliderShape& g, const Vector3& scale, bool movingBody,
                const std::string& name) {
    // Sizes need a positive scale; the hull and mesh branches use the signed one, since mirroring
    // moves their vertices.
    const Vector3 s = glm::abs(scale);
    switch (g.kind) {
        case ColliderShape::Kind::box: {
            // A flat side still gets some thickness: size (2, 1, 0) at scale 1 gives half extents
            // (1, 0.5, 0.0001).
            const btVector3 half = ToBt(glm::max(glm::abs(g.size) * s * 0.5f, Vector3(1e-4f)));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside a box; keep it well under the thinnest half extent.
            box->setMargin(std::min<btScalar>(0.04, half.minAxis() * btScalar(0.2)));
            child.shape = std::move(box);
            return true;
        }
        case ColliderShape::Kind::sphere:
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2,
            // 1) gives radius 1.
            child.shape = std::make_unique<btSphereShape>(
                std::max(1e-4f, std::abs(g.radius) * std::max({s.x, s.y, s.z})));
            return true;
        case ColliderShape::Kind::capsule: {
            // The clamped axis also indexes the scale vector below, so it has to stay within 0 to
            // 2.
            const int axis = std::clamp(g.direction, 0, 2);
            const float across = axis == 0   ? MaxAbs(s.y, s.z)
                                 : axis == 1 ? MaxAbs(s.x, s.z)
                                             : MaxAbs(s.x, s.y);
            const float radius = std::max(1e-4f, std::abs(g.radius) * across);
            const float height = std::abs(g.height) * s[axis];
            // The collider's height includes both caps, Bullet's does not. Height 2 with radius
            // 0.5 leaves a straight part of 1; height 0.8 leaves 0, which makes a sphere of radius
            // 0.5.
            const float straight = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0) {
                child.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            } else if (axis == 1) {
                child.shape = std::make_unique<btCapsuleShape>(radius, straight);
            } else {
                child.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            }
            return true;
        }
        case ColliderShape::Kind::convex_mesh:
        case ColliderShape::Kind::triangle_mesh: {
            if (g.vertices == nullptr || g.vertices->size() < 3) {
                Log::Warningf("The mesh collider on '{}' has no vertices and does not collide",
                              name);
                return false;
            }
            const bool wantsTriangles = g.kind == ColliderShape::Kind::triangle_mesh;
            // Bullet's BVH triangle mesh is for bodies that do not move, so a moving body falls
            // back to the hull and its triangle list is not read.
            if (!wantsTriangles || movingBody) {
                if (wantsTriangles) {
                    Log::Warningf(
                        "The mesh collider on '{}' is on a moving body and is used as its convex "
                        "hull",
                        name);
                }
                child.shape = MakeHull(*g.vertices, scale);
                return true;
            }
            const std::vector<int>& tris = *g.triangles;
            const int vertexCount = static_cast<int>(g.vertices->size());
            child.meshIndices.clear();
            // One or two indices left over at the end are ignored: 7 indices give 2 triangles.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                if (std::min({tris[i], tris[i + 1], tris[i + 2]}) < 0 ||
                    std::max({tris[i], tris[i + 1], tris[i + 2]}) >= vertexCount) {
                    Log::Warningf(
                        "The mesh collider on '{}' has a triangle with a vertex index "
                        "out of range; it is skipped",
                        name);
                    continue;
                }
                child.meshIndices.insert(child.meshIndices.end(),
                                         {tris[i], tris[i + 1], tris[i + 2]});
            }
            if (child.meshIndices.empty()) {
                Log::Warningf("The mesh collider on '{}' has no triangles and does not collide",
                              name);
                return false;
            }
            // Bullet keeps pointers into these two arrays. Moving the ChildShape is fine, as a
            // moved vector keeps its buffer, but resizing either array would leave the shape
            // reading freed memory.
            child.meshVertices.clear();
            for (const Vector3& v : *g.vertices) {
                const Vector3 p = v * scale;
                child.meshVertices.insert(child.meshVertices.end(), {p.x, p.y, p.z});
            }
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(child.meshIndices.size() / 3);
            mesh.m_triangleIndexBase =
                reinterpret_cast<const unsigned char*>(child.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = vertexCount;
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(child.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            mesh.m_indexType = PHY_INTEGER;
            // Matches the stride above only where btScalar is a double, so this code needs a
            // double-precision Bullet.
            mesh.m_vertexType = PHY_DOUBLE;
            child.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            child.meshInterface->addIndexedMesh(mesh, PHY_INTEGER);
            // The constructor builds the BVH from the vertices straight away, so the arrays must
            // be complete by now.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(child.meshInterface.get(), true);
            shape->setMargin(meshMargin);
            child.shape = std::move(shape);
            return true;
        }
        case ColliderShape::Kind::none:
            break;
    }
    return false;
}

btScalar ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return btScalar(4.0 / 3.0) * SIMD_PI * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btScalar r = c.getRadius();
            // Cylinder plus two half spheres: radius 0.5 and half height 0.5 give about 1.31.
            return SIMD_PI * r * r * (2 * c.getHalfHeight() + btScalar(4.0 / 3.0) * r);
        }
        default: {
            btVector3 lo, hi;
            shape.getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 d = hi - lo;
            // Hulls and meshes count as their bounding box. The floor keeps the volume above zero,
            // since callers divide by the total.
            return std::max<btScalar>(d.x() * d.y() * d.z(), 1e-9);
        }
    }
}

}  // namespace engine::physics_detail
