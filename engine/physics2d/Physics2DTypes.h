/*
 * Defines the enums and the hit record that the 2D physics calls exchange, and pairs the enum
 * values with text names.
 */
#pragma once

#include "engine/content/Fields.h"
#include "engine/math/Types.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

enum class ForceMode2D { force, impulse };

// fixed: never moves; kinematic: moved by code and velocity only; dynamic: simulated.
enum class RigidbodyType2D { dynamic, kinematic, fixed };

struct RaycastHit2D {
    Vector2 point{0.0f};
    Vector2 normal{0.0f};
    float distance = 0.0f;
    // Share of the cast length at the hit, from 0 to 1.
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
    // Filled in only on a hit; may stay null then too.
    Rigidbody2D* rigidbody = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::ForceMode2D, {"force", engine::ForceMode2D::force},
                    {"impulse", engine::ForceMode2D::impulse});
WRECKWAY_ENUM_NAMES(engine::RigidbodyType2D, {"dynamic", engine::RigidbodyType2D::dynamic},
                    {"kinematic", engine::RigidbodyType2D::kinematic},
                    {"fixed", engine::RigidbodyType2D::fixed});
