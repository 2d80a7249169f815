#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of full extents size around center, in the object's space.
class BoxCollider : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    static void Describe(FieldBuilder<Component>& f);
    ColliderShape GetShape() const override;
    void SetCenter(const Vector3& value);
    void SetSize(const Vector3& value);
};

}  // namespace engine
