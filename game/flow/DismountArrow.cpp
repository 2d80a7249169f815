/*
 * Swings an arrow between two angles and hands the chosen angle to GameController::DismountInput.
 * StartRotate begins the swing, Update advances its phase and records the angle reached, and
 * SelectDirection freezes it. The throw itself waits for OnWheelsCollision, which passes on the
 * last recorded choice. The flags rotating, releasedBeforeTimeThreshold and
 * followTargetBeforeCollision carry this sequence from one call to the next.
 */
#include "game/flow/DismountArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "game/flow/GameController.h"
#include "game/services/IInGameInterface.h"

namespace game {

void DismountArrow::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = DismountArrow;
    f.Field("root", &C::root)
        .Field("graphicsHolder", &C::graphicsHolder)
        .Field("followPositionOffset", &C::followPositionOffset)
        .Field("progressSpeed", &C::progressSpeed)
        .Field("minAngle", &C::minAngle)
        .Field("maxAngle", &C::maxAngle)
        .Field("rotateMinTimeThreshold", &C::rotateMinTimeThreshold);
}

void DismountArrow::Awake() {
    rawProgress = startRawProgress;
    chosenAngle = minAngle;
    chosenProgress = progressCounter(rawProgress);
    ShowGraphics(false);
}

void DismountArrow::Update() {
    if (rotating) {
        rawProgress += engine::Time::DeltaTime() * progressSpeed;
        SetDirectionProgress(progressCounter(rawProgress));
        FollowTarget();
        chosenAngle = engine::EulerZ(GetProgressArrowRotation());
        chosenProgress = progress;
    }
    if (followTargetBeforeCollision) FollowTarget();
    // An early release is completed here. With the default threshold of 0.2 s and speed of 3, a
    // release at 0.05 s lets the swing run on to a phase of about 0.6, which is progress (1 - cos
    // 0.6) / 2, about 0.09.
    if (releasedBeforeTimeThreshold &&
        engine::Time::GameTime() > rotateStartTime + rotateMinTimeThreshold) {
        SelectDirection();
    }
}

void DismountArrow::FollowTarget() {
    if (root && target) root->SetPosition(target->Position() + followPositionOffset);
}

void DismountArrow::ShowGraphics(bool show) {
    if (graphicsHolder) graphicsHolder->SetActive(show);
}

engine::Quaternion DismountArrow::ArrowRotationAt(float p) const {
    return engine::Slerp(engine::Euler(0.0f, 0.0f, minAngle), engine::Euler(0.0f, 0.0f, maxAngle),
                         p);
}

engine::Quaternion DismountArrow::GetProgressArrowRotation() const {
    return ArrowRotationAt(progress);
}

// The swing starts at phase 3π/2, where (sin + 1) / 2 is 0, and reaches p after acos(1 - 2p)
// of phase.
float DismountArrow::SwingSecondsTo(float p) const {
    const float clamped = std::clamp(p, 0.0f, 1.0f);
    // Progress 0.5 needs acos(0) = 1.571 of phase, about 0.52 s at speed 3. The floor on the speed
    // avoids a division by zero.
    return std::acos(1.0f - 2.0f * clamped) / std::max(progressSpeed, 1e-3f);
}

void DismountArrow::SetDirectionProgress(float p) {
    progress = p;
    if (root) root->SetRotation(GetProgressArrowRotation());
    if (IInGameInterface* canvas = IInGameInterface::Get()) {
        canvas->SetDismountButtonRotateProgress(p);
    }
}

void DismountArrow::StartRotate(engine::Transform* followTarget, DismountCallback /*unused*/) {
    target.Reset(followTarget);
    rotationStarted = true;
    rotating = true;
    rotateStartTime = engine::Time::GameTime();
    ShowGraphics(true);
}

void DismountArrow::SelectDirection() {
    // Update repeats this call after an early release; without this return it would set
    // followTargetBeforeCollision again once the collision has cleared it.
    if (!rotating) return;
    if (engine::Time::GameTime() > rotateStartTime + rotateMinTimeThreshold ||
        releasedBeforeTimeThreshold) {
        rotating = false;
        chosenAngle = engine::EulerZ(GetProgressArrowRotation());
        chosenProgress = progress;
        isUsed = true;
        followTargetBeforeCollision = true;
    } else {
        releasedBeforeTimeThreshold = true;
    }
}

// Cancels a running swing without a throw and tells whether there was one. rotationStarted stays
// set, so a later collision uses the last recorded angle, not the untouched default.
bool DismountArrow::EndRotateForcedCallback() {
    if (!rotating) return false;
    rotating = false;
    ShowGraphics(false);
    callback = nullptr;
    return true;
}

void DismountArrow::OnWheelsCollision() {
    // With angles of 0 and 90 the untouched throw goes at 0.35 * 90 = 31.5 degrees.
    if (!rotationStarted) {
        chosenProgress = untouchedProgress;
        chosenAngle = engine::EulerZ(ArrowRotationAt(untouchedProgress));
    }
    if (GameController* controller = GameController::instance.Get()) {
        controller->DismountInput(chosenAngle, chosenProgress);
    }
    followTargetBeforeCollision = false;
    rotating = false;
    ShowGraphics(false);
    callback = nullptr;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::DismountArrow, "DismountArrow")
