#pragma once

#include <limits>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// A piston that punches its head out along the slide joint to its base: the joint's Y drive
// pulls the head to targetExtensionLength when it extends and back to startExtensionLength when
// it retracts. It extends at most once per extensionUseDelay and, with autoReturnAfterExtension,
// retracts by itself autoReturnDelay later, ignoring every request until then. The rod is drawn
// stretched from the base to the head.
class Piston : public engine::Behaviour {
public:
    float startExtensionLength = 0.0f;
    float targetExtensionLength = 3.0f;
    float extensionForce = 750.0f;
    float extensionSmooth = 100.0f;
    float maxForce = std::numeric_limits<float>::max();
    float extensionUseDelay = 0.5f;
    bool activateOnCollision = true;
    bool autoReturnAfterExtension = true;
    float autoReturnDelay = 3.0f;
    engine::Ref<engine::Rigidbody> pistonHead;
    engine::Ref<engine::Rigidbody> pistonBase;
    engine::Ref<engine::ConfigurableJoint> pistonJoint;
    engine::Ref<engine::Collider> pistonHeadCollider;
    engine::Ref<engine::Collider> pistonRodCollider;
    engine::Ref<engine::Collider> pistonBaseCollider;
    engine::Ref<engine::Transform> pistonRodT;
    engine::Ref<engine::Transform> pistonBaseT;
    engine::Ref<engine::Transform> pistonHeadT;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Update() override;

    // Extends (when the cool-down allows) or retracts; nothing while it returns by itself.
    void ExtendPiston(bool extend);
    // For content to call, from a contact relay on the head.
    void OnPistonHeadCollision();
    void StartUse();
    void StopUse();
    bool IsUsed() const { return isUsed; }
    bool IsAutoReturning() const { return isAutoReturning; }
    float LastExtendTime() const { return lastExtendTime; }

private:
    void SetTarget(float length);
    bool isAutoReturning = false;
    float lastExtendTime = 0.0f;
    bool isUsed = false;
    engine::Vector3 startPistonRodLocalScale{1.0f};
};

}  // namespace game
