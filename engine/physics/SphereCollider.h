#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    static void Describe(FieldBuilder<Component>& f);
    ColliderShape GetShape() const override;
    void SetCenter(const Vector3& value);
    void SetRadius(float value);
};

}  // namespace engine
