#pragma once

// Bullet shapes made from collider geometry. Internal to engine/physics.

#include <string>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

// Fills child.shape (and its mesh data) from the geometry at the given world scale. A moving body
// gets a hull where a triangle mesh was asked for. False when the geometry makes no shape.
bool BuildShape(ChildShape& child, const ColliderShape& geometry, const Vector3& scale,
                bool movingBody, const std::string& objectName);

// Volume of the shape, for sharing a body's mass among its colliders.
btScalar ShapeVolume(const btCollisionShape& shape);

}  // namespace engine::physics_detail
