#pragma once

#include <functional>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

// The arrow that picks the throw's direction: held, it swings between two angles; released, it
// freezes on the angle reached and rides with the vehicle until a wheel hits the barrier, which
// throws the rider that way. Untouched, the throw goes at 35 % of the swing.
class DismountArrow : public engine::Behaviour {
public:
    using DismountCallback = std::function<void(float angle, float progress)>;

    static constexpr float startRawProgress = 4.712389f;  // 3π/2: the swing starts at minAngle
    static constexpr float untouchedProgress = 0.35f;

    engine::Ref<engine::Transform> root;
    engine::Ref<engine::GameObject> graphicsHolder;
    engine::Ref<engine::Transform> target;
    engine::Vector3 followPositionOffset{0.0f};
    float progress = 0.0f;
    float progressSpeed = 3.0f;
    float minAngle = 0.0f;
    float maxAngle = 90.0f;
    std::function<float(float)> progressCounter = [](float raw) {
        return (std::sin(raw) + 1.0f) * 0.5f;
    };
    bool rotating = false;
    bool isUsed = false;
    bool followTargetBeforeCollision = false;
    float rawProgress = startRawProgress;
    float rotateStartTime = 0.0f;
    bool releasedBeforeTimeThreshold = false;
    float rotateMinTimeThreshold = 0.2f;
    float chosenAngle = 0.0f;
    float chosenProgress = 0.0f;
    bool rotationStarted = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Update() override;

    void StartRotate(engine::Transform* followTarget, DismountCallback callback);
    void SelectDirection();
    bool EndRotateForcedCallback();
    void OnWheelsCollision();
    engine::Quaternion GetProgressArrowRotation() const;
    engine::Quaternion ArrowRotationAt(float p) const;
    void SetDirectionProgress(float p);
    // Game seconds a held swing takes from its start to first reach progress p (0..1), with the
    // default progress function.
    float SwingSecondsTo(float p) const;

private:
    void FollowTarget();
    void ShowGraphics(bool show);
    DismountCallback callback;
};

}  // namespace game
