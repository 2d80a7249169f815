/*
 * Decides what may move the camera in a frame: the plain follow, a temporary shot or a fixed
 * state. LateUpdate does the plain follow and stands back while a shot's routine runs, a state is
 * set or a transition is under way. A shot eases in, holds, then eases out towards the followed
 * target; a state eases to a fixed view and stays until ReturnFromCameraState gives control back.
 * Awake has to run first, because the zoom and position it records feed the locks, the goals and
 * the zoom that shots return to.
 */
#include "game/camera/CameraFollow.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vectors.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/services/PrefKeys.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPhysicsController.h"

namespace game {
namespace {

// The progress of a transition after this frame. A length of 0 or less ends it at once (and never
// divides by zero, which would turn a frame at time scale 0 into a NaN position).
float Advance(float t, float seconds) {
    // Written as a negation so that a NaN length lands here too. The 2 is past the callers' t <= 1
    // test, so they draw one last frame at the end of the curve and leave the loop.
    if (!(seconds > 0.0f)) return 2.0f;
    return t + engine::Time::DeltaTime() / seconds;
}

// Does not clamp t, so a curve that overshoots 1 carries the camera past the goal and back.
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

TempFollowSettings::TempFollowSettings(float delay, engine::Transform* t, float camSize,
                                       engine::Vector3 o, float inTime, float holdTime,
                                       float outTime)
    : delayBeforeFollow(delay),
      target(t),
      targetCamSize(camSize),
      offset(o),
      inTransitionTime(inTime),
      followTime(holdTime),
      outTransitionTime(outTime) {}

void TempFollowSettings::Describe(engine::FieldBuilder<TempFollowSettings>& f) {
    f.Field("delayBeforeFollow", &TempFollowSettings::delayBeforeFollow)
        .Field("target", &TempFollowSettings::target)
        .Field("targetCamSize", &TempFollowSettings::targetCamSize)
        .Field("offset", &TempFollowSettings::offset)
        .Field("inTransitionTime", &TempFollowSettings::inTransitionTime)
        .Field("followTime", &TempFollowSettings::followTime)
        .Field("outTransitionTime", &TempFollowSettings::outTransitionTime)
        .Field("keepGroundInView", &TempFollowSettings::keepGroundInView);
}

void GroundFraming::Describe(engine::FieldBuilder<GroundFraming>& f) {
    f.Field("groundLayers", &GroundFraming::groundLayers)
        .Field("headroom", &GroundFraming::headroom)
        .Field("groundMargin", &GroundFraming::groundMargin)
        .Field("maxCamSize", &GroundFraming::maxCamSize)
        .Field("probeDistance", &GroundFraming::probeDistance)
        .Field("keepInside", &GroundFraming::keepInside);
}

void ResultsFraming::Describe(engine::FieldBuilder<ResultsFraming>& f) {
    f.Field("offset", &ResultsFraming::offset)
        .Field("size", &ResultsFraming::size)
        .Field("transition", &ResultsFraming::transition);
}

void CameraState::Describe(engine::FieldBuilder<CameraState>& f) {
    f.Field("center", &CameraState::center)
        .Field("size", &CameraState::size)
        .Field("gizmosColor", &CameraState::gizmosColor);
}

void CameraStateTransition::Describe(engine::FieldBuilder<CameraStateTransition>& f) {
    f.Field("time", &CameraStateTransition::time).Field("curve", &CameraStateTransition::curve);
}

// Lists the settings only; run-time state such as _target, currentState and the routines is not
// exposed to the builder.
void CameraFollow::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("startTarget", &CameraFollow::startTarget)
        .Field("lockX", &CameraFollow::lockX)
        .Field("lockY", &CameraFollow::lockY)
        .Field("followSpeed", &CameraFollow::followSpeed)
        .Field("cam", &CameraFollow::cam)
        .Field("tempFollowCurve", &CameraFollow::tempFollowCurve)
        .Field("defaultTempFollows", &CameraFollow::defaultTempFollows)
        .Field("states", &CameraFollow::states)
        .Field("defaultTransition", &CameraFollow::defaultTransition)
        .Field("afterEnterZoneFollowSettings", &CameraFollow::afterEnterZoneFollowSettings)
        .Field("groundFraming", &CameraFollow::groundFraming)
        .Field("resultsFraming", &CameraFollow::resultsFraming);
}

// Wider views look further ahead and up. Sizes from 5 to 10 blend between the two offsets and
// sizes outside that range take the nearer one: 7.5 gives t = 0.5 and an offset of (1.355, 4.12,
// 0).
engine::Vector3 CameraFollow::FollowOffsetForSize(float size) {
    const float t = engine::Mathf::Clamp01((size - 5.0f) / 5.0f);
    return Lerp({0.21f, 3.24f, 0.0f}, {2.5f, 5.0f, 0.0f}, t);
}

void CameraFollow::Awake() {
    instance.Reset(this);
    float size =
        engine::Preferences::GetFloat(PrefKeys::cameraSize, PrefKeys::cameraSizeLevelDefault);
    // NaN fails every comparison, so the test against 0 alone would let it through to the zoom and
    // the offset.
    if (!std::isfinite(size) || size <= 0.0f) {
        engine::Log::Warningf("camera-size {} is not a usable zoom; using {}", size,
                              PrefKeys::cameraSizeLevelDefault);
        size = PrefKeys::cameraSizeLevelDefault;
    }
    SetCamSize(size);
    followOffset = FollowOffsetForSize(size);
    // Read back only after SetCamSize, so this is the zoom in effect. Shots ease in from it and
    // end on it.
    startCamSize = CamSize();
    startCamPosition = CamPosition();
    if (startTarget) SetCameraTarget(startTarget.Get());
}

// Looked up on every call, so the main camera stands in as soon as there is one. It can still be
// null; the size is then read as 0 and setting it does nothing.
engine::Camera* CameraFollow::Cam() const {
    if (engine::Camera* c = cam.Get()) return c;
    return engine::Camera::Main();
}

float CameraFollow::CamSize() const {
    const engine::Camera* c = Cam();
    return c != nullptr ? c->orthographicSize : 0.0f;
}

void CameraFollow::SetCamSize(float size) {
    if (engine::Camera* c = Cam()) c->orthographicSize = size;
}

// Position is read and written on this object, whereas the zoom goes to the camera that Cam finds,
// which may sit on another object.
engine::Vector3 CameraFollow::CamPosition() const {
    return GetGameObject().GetTransform().Position();
}

void CameraFollow::SetCamPosition(const engine::Vector3& p) {
    GetGameObject().GetTransform().SetPosition(p);
}

// A lock overrides the offset as well as the target, and z is always the starting one. A target at
// (10, 2) with offset (2.5, 5), lockY set and a start height of 4 gives x = 12.5 and y = 4.
// Without a target the offset is applied to the camera's own position.
engine::Vector3 CameraFollow::GoalFor(const engine::Transform* tracked,
                                      const engine::Vector3& offset) const {
    const engine::Vector3 here = CamPosition();
    engine::Vector3 goal = tracked != nullptr ? tracked->Position() : here;
    goal.z = here.z;
    goal += offset;
    if (lockX) goal.x = startCamPosition.x;
    if (lockY) goal.y = startCamPosition.y;
    goal.z = startCamPosition.z;
    return goal;
}

void CameraFollow::LateUpdate() {
    if (!_target || !IsTempFollowFree() || currentState || isLerpingCameraState) return;
    targetPosition = GoalFor(_target.Get(), followOffset);
    // The share of the remaining gap closed this frame: at 1/60 s and a followSpeed of 6 it is a
    // tenth. The cap makes a long frame land on the goal instead of shooting past it.
    const float k = std::min(engine::Time::DeltaTime() * followSpeed, 1.0f);
    SetCamPosition(Lerp(CamPosition(), targetPosition, k));
}

void CameraFollow::SetCameraTarget(engine::Transform* value) {
    _target.Reset(value);
    // Redirects a shot in flight too, since its routine reads the target from
    // currentRunningSettings every frame.
    if (!IsTempFollowFree()) currentRunningSettings.target.Reset(value);
}

bool CameraFollow::IsTempFollowFree() const {
    return !tempFollowRoutine.IsRunning();
}

void CameraFollow::TempFollow(const TempFollowSettings& settings) {
    // A request made during a shot or a state is dropped, not queued.
    if (!IsTempFollowFree() || currentState) return;
    // Must be in place before the routine starts, as the routine takes no arguments and reads its
    // shot from here.
    currentRunningSettings = settings;
    tempFollowRoutine = StartRoutine(TempFollowRoutine());
}

void CameraFollow::StopTempFollow() {
    if (tempFollowRoutine.IsRunning()) StopRoutine(tempFollowRoutine);
    tempFollowRoutine = {};
    isLerpingCameraState = false;
}

engine::Routine CameraFollow::TempFollowRoutine() {
    // Taken before the delay. LateUpdate does not move the camera while this routine runs, so the
    // follow pauses during the delay as well.
    const engine::Vector3 start = CamPosition();
    if (currentRunningSettings.delayBeforeFollow > 0.0f) {
        co_await engine::WaitSeconds{currentRunningSettings.delayBeforeFollow};
    }
    // A reference, not a copy, so that a target changed by SetCameraTarget shows up in the next
    // frame.
    const TempFollowSettings& s = currentRunningSettings;
    float t = 0.0f;
    while (t <= 1.0f) {
        t = Advance(t, s.inTransitionTime);
        const float k = tempFollowCurve.Evaluate(std::min(t, 1.0f));
        engine::Vector3 goal = GoalFor(s.target.Get(), s.offset);
        float size = s.targetCamSize;
        // A shot that keeps the ground in view eases straight into that framing.
        if (s.keepGroundInView) FrameWithGround(s, goal, size);
        // The start is fixed but the goal is worked out afresh each frame, so the ease ends where
        // the target is by then, not where it was at the beginning.
        SetCamPosition(Lerp(start, goal, k));
        SetCamSize(engine::Mathf::LerpUnclamped(startCamSize, size, k));
        co_await engine::WaitFrame{};
    }
    // The hold starts in the frame the ease-in ended; the zoom stays where the ease-in left it,
    // unless the shot keeps the ground in view.
    t = 0.0f;
    for (;;) {
        t = Advance(t, s.followTime);
        const float k = std::min(engine::Time::DeltaTime() * followSpeed, 1.0f);
        engine::Vector3 goal = GoalFor(s.target.Get(), s.offset);
        if (s.keepGroundInView) {
            float size = s.targetCamSize;
            FrameWithGround(s, goal, size);
            engine::Vector3 position = Lerp(CamPosition(), goal, k);
            size = engine::Mathf::Lerp(CamSize(), size, k);
            // Comes after the smoothing, because the smoothed camera trails a fast target; this
            // corrects the position and zoom about to be shown.
            KeepTargetInView(s, position, size);
            SetCamSize(size);
            SetCamPosition(position);
        } else {
            SetCamPosition(Lerp(CamPosition(), goal, k));
        }
        co_await engine::WaitFrame{};
        if (t > 1.0f) break;
    }
    // The ease-out starts from the zoom the hold ended at: the shot's own, or the wider one a
    // ground framing left.
    const float holdSize = CamSize();
    t = 0.0f;
    while (t <= 1.0f) {
        t = Advance(t, s.outTransitionTime);
        const float k = std::min(engine::Time::DeltaTime() * followSpeed, 1.0f);
        // The same chase as in LateUpdate, so the plain follow takes over without a jump when the
        // routine ends.
        SetCamPosition(Lerp(CamPosition(), GoalFor(_target.Get(), followOffset), k));
        const float c = tempFollowCurve.Evaluate(std::min(t, 1.0f));
        SetCamSize(engine::Mathf::LerpUnclamped(holdSize, startCamSize, c));
        co_await engine::WaitFrame{};
    }
    // The curve need not end at exactly 1, so the zoom is set outright.
    SetCamSize(startCamSize);
    tempFollowRoutine = {};
}

// Takes the shot's own goal and size and changes them only when ground is found below the target;
// each early return leaves them as passed in.
void CameraFollow::FrameWithGround(const TempFollowSettings& s, engine::Vector3& goal,
                                   float& size) const {
    const GroundFraming& g = groundFraming;
    const engine::Transform* tracked = s.target.Get();
    if (tracked == nullptr || g.groundLayers == 0 || lockY) return;
    const engine::Vector3 at = tracked->Position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(at, engine::Vector3(0.0f, -1.0f, 0.0f), hit, g.probeDistance,
                                  g.groundLayers, engine::QueryTriggerInteraction::ignore)) {
        return;  // nothing below (over water, past the level's end): the shot's own framing
    }
    // The span to show, from the ground's margin up to the headroom over the target, and never
    // with the target nearer the top than keepInside allows; the view's half-height is half of
    // it, and the goal slides only as far as needed to fit both ends.
    const float k = std::clamp(g.keepInside, 0.0f, 0.9f);
    const float bottom = hit.point.y - g.groundMargin;
    // The second term is the size at which the target sits k half-heights above the centre with
    // bottom at the lower edge. For a target at 5, ground at 0, margin 1, headroom 3 and k = 0.5,
    // the terms are 4.5 and 4, so 4.5 wins.
    size = std::max(0.5f * (at.y + g.headroom - bottom), (at.y - bottom) / (2.0f - k));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    size = std::clamp(size, s.targetCamSize, std::max(g.maxCamSize, s.targetCamSize));
    // Continuing that example, top is 8 and low and high are both 3.5, so the view runs from -1 to
    // 8. With the target at 29 and a widest size of 12, top is 35, low is 23 and high is 11: the
    // goal becomes 23 and the ground drops out of view.
    const float top = at.y + std::max(g.headroom, k * size);
    const float low = top - size;      // lower than this and the target's headroom is cut
    const float high = bottom + size;  // higher than this and the ground leaves the view
    // Too tall a span for the widest view keeps the target and gives up the ground.
    goal.y = low <= high ? std::clamp(goal.y, low, high) : low;
}

// Widens the view first and moves it only if that is not enough; the size passed in is never
// reduced. With keepInside 0.5 and size 4, a target 3 above the centre needs 3 / 0.5 = 6. If the
// widest is 5, reachY is 2.5 and the view moves up by 0.5.
void CameraFollow::KeepTargetInView(const TempFollowSettings& s, engine::Vector3& position,
                                    float& size) const {
    const engine::Transform* tracked = s.target.Get();
    if (tracked == nullptr) return;
    const engine::Vector3 at = tracked->Position();
    // How far from the centre the target may be, as a share of the view's half-extent.
    const float reach = 1.0f - std::clamp(groundFraming.keepInside, 0.0f, 0.9f);
    const float widest = std::max(groundFraming.maxCamSize, s.targetCamSize);
    const engine::Camera* c = Cam();
    const float aspect = c != nullptr ? c->Aspect() : 16.0f / 9.0f;
    if (!lockY) size = std::max(size, std::min(std::fabs(at.y - position.y) / reach, widest));
    if (!lockX && aspect > 0.0f) {
        // The half-width is the size times the aspect, hence the extra factor compared with the
        // vertical case.
        size = std::max(size, std::min(std::fabs(at.x - position.x) / (reach * aspect), widest));
    }
    // At the widest view a target still outside pulls the view after it.
    const float reachY = size * reach;
    const float reachX = size * aspect * reach;
    if (!lockY) position.y = std::clamp(position.y, at.y - reachY, at.y + reachY);
    if (!lockX) position.x = std::clamp(position.x, at.x - reachX, at.x + reachX);
}

void CameraFollow::FrameResults() {
    const engine::Transform* tracked = _target.Get();
    if (tracked == nullptr) return;
    // The shot has to stop first; otherwise its routine would go on writing position and zoom
    // alongside the state's transition. Without a target the method returns before this and a
    // running shot carries on.
    StopTempFollow();
    const engine::Vector3 at = tracked->Position() + resultsFraming.offset;
    SetCameraState(CameraState{{at.x, at.y, 0.0f}, resultsFraming.size},
                   &resultsFraming.transition);
}

void CameraFollow::AfterEnterZoneFollow(engine::Transform* followTarget) {
    afterEnterZoneFollowSettings.target.Reset(followTarget);
    TempFollow(afterEnterZoneFollowSettings);
}

void CameraFollow::TempFollowPlayerOnEnter(engine::Transform* playerLimb) {
    // The hold of 100000 seconds is about 28 hours, so in practice the shot lasts until
    // StopTempFollow. Passing the current size as the shot's zoom keeps the view as wide as it is
    // now.
    TempFollow({0.0f, playerLimb, CamSize(), followOffset, 0.2f, 100000.0f, 0.5f});
}

void CameraFollow::TempFollowPlayerDeath(StickmanPhysicsController& player) {
    SlowmotionManager::instance()->CreateSlowmotion({0.1f, 0.2f, 0.6f, 0.4f});
    StickmanPhysicsLimb* spine = player.GetLimb("spine1");
    // With no limb the shot runs without a target, and its zero offset then keeps the camera in
    // place while the zoom goes to 4.
    engine::Transform* limb = spine != nullptr ? &spine->GetGameObject().GetTransform() : nullptr;
    if (CameraFollow* camera = instance.Get()) {
        camera->TempFollow({0.0f, limb, 4.0f, engine::Vector3(0.0f), 0.2f, 0.2f, 0.5f});
    }
}

void CameraFollow::AddDefaultTempCameraFollow() {
    // Goes to the front of the list, so it plays before the shots already there. Its null target
    // is filled in by DefaultShots.
    defaultTempFollows.insert(
        defaultTempFollows.begin(),
        TempFollowSettings{0.0f, nullptr, 10.0f, {5.73f, 0.0f, 0.0f}, 1.5f, 2.0f, 1.0f});
}

void CameraFollow::OnStartRunning() {
    StartRoutine(DefaultShots());
}

engine::Routine CameraFollow::DefaultShots() {
    for (size_t i = 0; i < defaultTempFollows.size(); ++i) {
        // Read when the shot's turn comes, so a target set during an earlier shot is the one used.
        // A shot that TempFollow turns down is skipped, not tried again.
        defaultTempFollows[i].target = _target;
        TempFollow(defaultTempFollows[i]);
        co_await engine::WaitUntil{[this] { return IsTempFollowFree(); }};
    }
}

void CameraFollow::SetCameraState(int stateID, const CameraStateTransition* transition) {
    if (stateID < 0 || stateID >= static_cast<int>(states.size())) {
        engine::Log::Errorf("Camera state {} does not exist ({} states)", stateID, states.size());
        return;
    }
    SetCameraState(states[static_cast<size_t>(stateID)], transition);
}

void CameraFollow::SetCameraState(const CameraState& state,
                                  const CameraStateTransition* transition) {
    // Set at once rather than by the routine, so LateUpdate and new shots are held off from this
    // call on.
    currentState = state;
    // Has to be taken before the transition changes the zoom, because ReturnFromState eases back
    // to this size.
    lastFollowInfo = {_target, CamSize(), followOffset};
    StartStateRoutine(EnterState(state, transition ? *transition : defaultTransition));
}

// Refuses while a transition is under way in either direction; false tells the caller that nothing
// was started.
bool CameraFollow::ReturnFromCameraState(const CameraStateTransition* transition) {
    if (isLerpingCameraState) return false;
    StartStateRoutine(ReturnFromState(transition ? *transition : defaultTransition));
    return true;
}

void CameraFollow::StartStateRoutine(engine::Routine routine) {
    // One transition at a time: a new one takes over from wherever the last one got to.
    if (stateRoutine.IsRunning()) StopRoutine(stateRoutine);
    stateRoutine = StartRoutine(std::move(routine));
}

// Both parameters are taken by value because the coroutine outlives the call that made it, and
// FrameResults passes a temporary state.
engine::Routine CameraFollow::EnterState(CameraState state, CameraStateTransition transition) {
    isLerpingCameraState = true;
    const engine::Vector3 start = CamPosition();
    const float startSize = CamSize();
    // Keeps the camera's own z, so a state only moves the view within its plane.
    const engine::Vector3 goal{state.center.x, state.center.y, start.z};
    float t = 0.0f;
    while (t <= 1.0f) {
        t = Advance(t, transition.time);
        const float k = transition.curve.Evaluate(std::min(t, 1.0f));
        SetCamPosition(Lerp(start, goal, k));
        SetCamSize(engine::Mathf::LerpUnclamped(startSize, state.size, k));
        co_await engine::WaitFrame{};
    }
    SetCamPosition(goal);
    // Only the transition is over: currentState stays set and keeps the plain follow off until
    // ReturnFromState clears it.
    isLerpingCameraState = false;
}

engine::Routine CameraFollow::ReturnFromState(CameraStateTransition transition) {
    isLerpingCameraState = true;
    const engine::Vector3 start = CamPosition();
    const float startSize = CamSize();
    currentState.reset();
    // Worked out once, with the target where it is now. If the target moves during the return,
    // LateUpdate closes the gap afterwards.
    const engine::Vector3 goal = GoalFor(_target.Get(), followOffset);
    float t = 0.0f;
    while (t <= 1.0f) {
        t = Advance(t, transition.time);
        const float k = transition.curve.Evaluate(std::min(t, 1.0f));
        SetCamPosition(Lerp(start, goal, k));
        SetCamSize(engine::Mathf::LerpUnclamped(startSize, lastFollowInfo.cameraSize, k));
        co_await engine::WaitFrame{};
    }
    isLerpingCameraState = false;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CameraFollow, "CameraFollow")
