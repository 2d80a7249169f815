#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics2d/Physics2DTypes.h"

namespace engine {

namespace physics2d_detail {
struct Body2D;
struct World2DImpl;
}  // namespace physics2d_detail

// The base of the 2D colliders, in the object's X–Y plane. Colliders under a Rigidbody2D are
// fixtures of that body; others are static. A trigger reports OnTriggerEnter2D / Exit2D to the
// behaviours of both objects and does not collide.
class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    Vector2 offset{0.0f};
    float friction = 0.4f;
    float bounciness = 0.0f;
    // Mass per unit area; a body's mass, when set, overrides the sum.
    float density = 1.0f;

    static void Describe(FieldBuilder<Component>& f);

    Rigidbody2D* AttachedRigidbody() const;
    // Whether a world point lies inside the collider.
    bool OverlapPoint(const Vector2& point) const;

    // Geometry in the collider's own space (before scale), as polygons or segments.
    struct Outline {
        enum class Kind { polygon, circle, edges } kind = Kind::polygon;
        std::vector<Vector2> points;
        float radius = 0.0f;
        bool operator==(const Outline&) const = default;
    };
    virtual Outline GetOutline() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;

private:
    friend struct physics2d_detail::World2DImpl;
    physics2d_detail::Body2D* body = nullptr;
    bool registered = false;
};

// A box of size around offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f};
    static void Describe(FieldBuilder<Component>& f);
    Outline GetOutline() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void Describe(FieldBuilder<Component>& f);
    Outline GetOutline() const override;
};

// A convex polygon (its hull is used); more than eight points are split into a fan from the first.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Describe(FieldBuilder<Component>& f);
    Outline GetOutline() const override;
};

// A line through points, solid from both sides.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    static void Describe(FieldBuilder<Component>& f);
    Outline GetOutline() const override;
};

}  // namespace engine
