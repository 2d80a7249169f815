#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics2d/Physics2DTypes.h"

namespace engine {

namespace physics2d_detail {
struct Body2D;
struct World2DImpl;
}  // namespace physics2d_detail

// A body of the 2D world, moving in its object's X–Y plane and turning about Z. Fields are read
// at every step. Non-finite values are refused with a log line.
class Rigidbody2D : public Behaviour {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    static void Describe(FieldBuilder<Component>& f);

    Vector2 Velocity() const;
    void SetVelocity(const Vector2& v);
    // Degrees per second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 Position() const;
    // Degrees.
    float Rotation() const;
    void SetCenterOfMass(const Vector2& local);
    Vector2 WorldCenterOfMass() const;

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::force);
    void AddForceAtPosition(const Vector2& force, const Vector2& position,
                            ForceMode2D mode = ForceMode2D::force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics2d_detail::World2DImpl;
    physics2d_detail::Body2D* EnsureBody() const;
    physics2d_detail::Body2D* body = nullptr;
    bool registered = false;
    bool customCenter = false;
    Vector2 centerOfMass{0.0f};
};

}  // namespace engine
