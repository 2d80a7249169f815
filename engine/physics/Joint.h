#pragma once

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct JointBuild;
struct JointState;
struct WorldImpl;
}  // namespace physics_detail

// The base of joints. A joint sits on an object with a Rigidbody and ties it to connectedBody
// (or to the world when there is none). Anchors are in the object's space and in the connected
// body's space (world space without one); with autoConfigureConnectedAnchor the connected anchor
// is taken from where the anchor is when the joint is made. When the force or torque carried
// exceeds breakForce or breakTorque the joint breaks: OnJointBreak runs on the object's
// behaviours once and the joint is destroyed. A joint whose connected body goes away goes with it.
class Joint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;
    bool enablePreprocessing = true;
    // Kept for settings copies; the solver treats both bodies at their own mass.
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;

    static void Describe(FieldBuilder<Component>& f);
    ~Joint() override;

    void SetConnectedBody(Rigidbody* body);
    // Force (N) and torque (N·m) the joint applied to its body during the last step.
    Vector3 CurrentForce() const;
    Vector3 CurrentTorque() const;
    bool IsBroken() const { return broken; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    // Call after changing anchors, axes or the connected body from code; the joint is rebuilt
    // at the next step from the bodies' current poses.
    void Rebuild();

    // Makes the solver's constraints once both bodies are in the world, and refreshes their
    // settings before every step.
    virtual void BuildConstraints(physics_detail::JointBuild& build) = 0;
    virtual void UpdateConstraints(physics_detail::JointBuild& build) = 0;
    // The joint frame's Y axis in the object's space; zero picks any axis across axis.
    virtual Vector3 FrameSecondaryAxis() const { return Vector3(0.0f); }
    physics_detail::JointState* State() const { return state; }

private:
    friend struct physics_detail::WorldImpl;
    friend struct physics_detail::JointState;
    physics_detail::JointState* state = nullptr;
    bool broken = false;
};

}  // namespace engine
