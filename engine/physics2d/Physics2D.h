#pragma once

#include <cstdint>
#include <limits>

#include "engine/physics2d/Physics2DTypes.h"

namespace engine {

// The 2D world as game code sees it. It never touches the 3D world.
class Physics2D {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);

    static Vector2 Gravity();
    static void SetGravity(const Vector2& g);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The first collider along the ray within distance (unlimited by default).
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                std::uint32_t layerMask = DefaultRaycastLayers);
};

}  // namespace engine
