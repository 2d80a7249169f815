#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around center along one local axis (0 = X, 1 = Y, 2 = Z); height is end to end,
// caps included, and never less than the diameter.
class CapsuleCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Describe(FieldBuilder<Component>& f);
    ColliderShape GetShape() const override;
    void SetCenter(const Vector3& value);
};

}  // namespace engine
