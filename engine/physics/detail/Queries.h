#pragma once

// Ray and overlap queries against the 3D world, filtered by collider layer and trigger flag.
// Internal to engine/physics.

#include <cstdint>
#include <vector>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

struct QueryFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    const btCollisionObject* exclude = nullptr;
};

struct RayHit {
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btScalar fraction = 1;
};

// all = false: only the nearest hit. Hits come nearest first, one per collider.
std::vector<RayHit> CastRay(WorldImpl& world, const btVector3& from, const btVector3& to,
                            const QueryFilter& filter, bool all);
// Colliders overlapping the shape at the pose, in the world's collider order, each once.
std::vector<Collider*> Overlap(WorldImpl& world, btCollisionShape& shape, const btTransform& pose,
                               const QueryFilter& filter);

}  // namespace engine::physics_detail
