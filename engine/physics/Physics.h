#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The 3D world as game code sees it: global settings, queries and collision filters. Everything
// acts on the current engine's PhysicsWorld.
class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    // Defaults for new bodies and colliders.
    static int DefaultSolverIterations();
    static void SetDefaultSolverIterations(int value);
    static int DefaultSolverVelocityIterations();
    static void SetDefaultSolverVelocityIterations(int value);
    // Contacts slower than this (units per second) do not bounce.
    static float BounceThreshold();
    static void SetBounceThreshold(float value);
    static float DefaultContactOffset();
    static void SetDefaultContactOffset(float value);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The layer collision matrix: colliders on layers a and b touch unless ignored.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Bit b of the mask of layer a is set when a and b collide.
    static std::uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, std::uint32_t mask);
    // Switches collisions between two colliders off and on again at run time.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // The first hit along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::use_global);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::use_global);
    // Every hit along the ray, nearest first, one per collider.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        std::uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::use_global);
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::use_global);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
        std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::use_global);
};

}  // namespace engine
