#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"
#include "game/stickman/PlayerCamera.h"

namespace game {

class StickmanPhysicsController;

// A scripted shot: wait, ease into the target's framing and zoom, hold there, then ease back to
// free follow at the starting zoom.
struct TempFollowSettings {
    float delayBeforeFollow = 0.0f;
    engine::Ref<engine::Transform> target;
    float targetCamSize = 5.0f;  // orthographic half-height during the shot
    engine::Vector3 offset{0.0f};
    float inTransitionTime = 0.2f;
    float followTime = 1.0f;
    float outTransitionTime = 0.5f;
    // During the hold the view widens from targetCamSize as far as the camera's groundFraming
    // asks, so a target high in the air keeps the ground in view.
    bool keepGroundInView = false;

    TempFollowSettings() = default;
    TempFollowSettings(float delay, engine::Transform* target, float camSize,
                       engine::Vector3 offset, float inTime, float holdTime, float outTime);

    static void Describe(engine::FieldBuilder<TempFollowSettings>& f);
};

// A fixed framing the camera moves into and stays in (the map-edit view).
struct CameraState {
    engine::Vector3 center{0.0f};
    float size = 10.0f;
    engine::Color gizmosColor = engine::Color::White();  // authoring only

    static void Describe(engine::FieldBuilder<CameraState>& f);
};

struct CameraStateTransition {
    float time = 0.5f;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    static void Describe(engine::FieldBuilder<CameraStateTransition>& f);
};

// How a shot that keeps the ground in view frames its target: the view shows `headroom` above the
// target and `groundMargin` of ground below it, found by a ray straight down on groundLayers. It
// never zooms in closer than the shot's own zoom, nor out wider than maxCamSize. While the
// framing eases after a fast target, the target keeps off the view's edges by `keepInside`, a
// share of the view's half-height (and half-width), where the interface's top bar would hide it.
struct GroundFraming {
    std::uint32_t groundLayers = 0;  // none: nothing is framed
    float headroom = 2.0f;
    float groundMargin = 1.0f;
    float maxCamSize = 14.0f;
    float probeDistance = 80.0f;  // how far below the target the ground is looked for
    float keepInside = 0.4f;

    static void Describe(engine::FieldBuilder<GroundFraming>& f);
};

// Where the camera settles when a run's results show: the rested target at `offset` from the
// view's centre (beside the results panel), at this zoom, reached by `transition`.
struct ResultsFraming {
    engine::Vector3 offset{0.0f};
    float size = 5.0f;
    CameraStateTransition transition;

    static void Describe(engine::FieldBuilder<ResultsFraming>& f);
};

// The free follow as it was when a camera state was entered, so the return can restore its zoom.
struct CameraStateInfo {
    engine::Ref<engine::Transform> target;
    float cameraSize = 0.0f;
    engine::Vector3 offset{0.0f};
};

// Moves the level's orthographic camera in the plane and sets its zoom: it eases after its target
// every frame, plays one scripted shot at a time (a dart hit, the flight after the zone line) and
// can move into a fixed framing and back. Every move advances with game time, so slow motion slows
// the camera too. The behaviour moves its own object; `cam` is the camera whose zoom it sets.
class CameraFollow : public PlayerCamera {
public:
    static inline engine::Ref<CameraFollow> instance;

    engine::Ref<engine::Transform> startTarget;
    engine::Vector3 followOffset{0.0f};
    bool lockX = false;
    bool lockY = false;
    float followSpeed = 7.0f;
    float startCamSize = 0.0f;
    TempFollowSettings currentRunningSettings;
    engine::Vector3 targetPosition{0.0f};
    float targetCamSize = 0.0f;
    engine::Ref<engine::Camera> cam;
    engine::AnimationCurve tempFollowCurve =
        engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 startCamPosition{0.0f};
    std::vector<TempFollowSettings> defaultTempFollows;
    std::optional<CameraState> currentState;
    // Fixed framings from the level; the first is the ramp editor's view of the ramp and barrier.
    std::vector<CameraState> states;
    CameraStateTransition defaultTransition;
    CameraStateInfo lastFollowInfo;
    bool isLerpingCameraState = false;
    // After the rider enters the play zone: the ragdoll for the rest of the run.
    TempFollowSettings afterEnterZoneFollowSettings{
        0.0f, nullptr, 15.0f, {4.0f, 4.0f, 0.0f}, 0.2f, std::numeric_limits<float>::max(), 0.5f};
    GroundFraming groundFraming;
    ResultsFraming resultsFraming;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void LateUpdate() override;

    engine::Transform* target() const { return _target.Get(); }
    void target(engine::Transform* value) override { SetCameraTarget(value); }
    // Also redirects a running shot.
    void SetCameraTarget(engine::Transform* value);

    // Dropped while a shot runs or a camera state is set.
    void TempFollow(const TempFollowSettings& settings);
    bool IsTempFollowFree() const;
    // The zoom stays where the shot left it.
    void StopTempFollow();
    void AfterEnterZoneFollow(engine::Transform* followTarget);
    void TempFollowPlayerOnEnter(engine::Transform* playerLimb);
    void TempFollowPlayerDeath(StickmanPhysicsController& player);
    void AddDefaultTempCameraFollow();
    void OnStartRunning();

    // A missing transition means defaultTransition. An index outside states is logged and ignored.
    void SetCameraState(int stateID, const CameraStateTransition* transition = nullptr);
    void SetCameraState(const CameraState& state,
                        const CameraStateTransition* transition = nullptr);
    // False, doing nothing, while a state transition runs.
    bool ReturnFromCameraState(const CameraStateTransition* transition = nullptr);
    // The end of a run: the running shot stops and the camera moves into the results framing
    // around its target, which stays still from then on. Nothing happens without a target.
    void FrameResults();

    // Where the camera goes to frame `tracked` with `offset`, locks applied.
    engine::Vector3 GoalFor(const engine::Transform* tracked, const engine::Vector3& offset) const;
    // lerp((0.21, 3.24), (2.5, 5), clamp01((size - 5) / 5)): more headroom when zoomed out.
    static engine::Vector3 FollowOffsetForSize(float size);

private:
    engine::Camera* Cam() const;
    float CamSize() const;
    void SetCamSize(float size);
    engine::Vector3 CamPosition() const;
    void SetCamPosition(const engine::Vector3& p);
    engine::Routine TempFollowRoutine();
    // The hold of a shot that keeps the ground in view: the goal and the zoom that frame both.
    void FrameWithGround(const TempFollowSettings& s, engine::Vector3& goal, float& size) const;
    // Widens the view, or failing that moves it, so the shot's target is inside it.
    void KeepTargetInView(const TempFollowSettings& s, engine::Vector3& position,
                          float& size) const;
    engine::Routine DefaultShots();
    engine::Routine EnterState(CameraState state, CameraStateTransition transition);
    engine::Routine ReturnFromState(CameraStateTransition transition);
    void StartStateRoutine(engine::Routine routine);

    engine::Ref<engine::Transform> _target;
    engine::RoutineHandle tempFollowRoutine;
    engine::RoutineHandle stateRoutine;
};

}  // namespace game
