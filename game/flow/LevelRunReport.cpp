/*
 * Samples a running level through other objects' state and turns what it saw into a JSON summary,
 * without changing the run. Two paths feed it: LateUpdate moves the frame count on and latches the
 * moments of the run, while a routine started in Start checks numbers and the camera's view at the
 * end of each frame. Both look the level's objects up again through GameController::instance every
 * time and skip whatever is absent. Report then writes out the collected fields, along with the
 * race statistics, balance and limb damage as they stand when it is called.
 */
#include "game/flow/LevelRunReport.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/flow/GameController.h"
#include "game/flow/MapEditorManager.h"
#include "game/flow/Ramp.h"
#include "game/services/Economy.h"
#include "game/services/LevelGoal.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {
namespace {

// Searches the enum's name table for the value; a value the table lacks is reported as
// "before_gameplay".
const char* StateName(GameState state) {
    for (const auto& [name, value] : engine::EnumNames<GameState>::Names()) {
        if (value == state) return name;
    }
    return "before_gameplay";
}

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// How many of a body's pose and velocities are not finite.
long NonFiniteOf(const engine::Rigidbody& body) {
    const engine::Transform& t = body.GetTransform();
    // Each negated test adds 0 or 1, so a body yields 0 to 4. A position with three bad components
    // still counts once; a bad position together with a bad velocity gives 2.
    return !Finite(t.Position()) + !Finite(t.Rotation()) + !Finite(body.Velocity()) +
           !Finite(body.AngularVelocity());
}

// The camera that draws the level: the follow camera's own, else the main one.
const engine::Camera* ViewCamera() {
    const GameController* controller = GameController::instance.Get();
    const CameraFollow* follow = controller != nullptr ? controller->cam.Get() : nullptr;
    if (follow != nullptr && follow->cam) return follow->cam.Get();
    return engine::Camera::Main();
}

// The limbs of the ragdoll's torso.
constexpr const char* torsoLimbs[] = {"spine0", "spine1", "spine2"};

}  // namespace

void LevelRunReport::Describe(engine::FieldBuilder<engine::Component>& /*f*/) {}

void LevelRunReport::Awake() {
    // Taken before the run can pay anything, so that the summary can set it against the balance
    // read in Report.
    balanceBefore = Economy::instance()->money();
    // Seeds the list with an entry at frame 0; the first LateUpdate adds another only if the state
    // has changed by then.
    Record(GameState::before_gameplay);
}

void LevelRunReport::Start() {
    StartRoutine(CheckEachDrawnFrame());
}

engine::Routine LevelRunReport::CheckEachDrawnFrame() {
    for (;;) {
        // What was drawn: every move of the frame is done by then.
        co_await engine::WaitEndOfFrame{};
        // A frame without game time is skipped, so a pause does not count the same bad value again
        // and again. The loop goes back to the wait above, so it still yields once per frame.
        if (engine::Time::DeltaTime() <= 0.0f) continue;
        CountNonFinite();
        CheckTorsoInView();
    }
}

// Adds to a running total: one value that stays bad for 10 checked frames adds 10, so the result
// is not a number of distinct faults.
void LevelRunReport::CountNonFinite() {
    const GameController* controller = GameController::instance.Get();
    if (controller == nullptr) return;
    if (const StickmanPhysicsController* ragdoll = controller->GetPlayerRagdoll()) {
        for (const auto& limb : ragdoll->physicsLimbs) {
            if (limb && limb->rb) nonFinite += NonFiniteOf(*limb->rb);
        }
    }
    if (const VehicleController* vehicle = controller->vehicleController.Get()) {
        // The vehicle's bodies, and its wheels once they fly off on their own.
        std::vector<engine::Rigidbody*> bodies =
            vehicle->GetGameObject().GetComponentsInChildren<engine::Rigidbody>();
        for (const WheelJoint& wheel : vehicle->wheels) {
            engine::Rigidbody* body = wheel.wheelCollision
                                          ? wheel.wheelCollision->GetComponent<engine::Rigidbody>()
                                          : nullptr;
            // A wheel still under the vehicle is already in the list from the child search;
            // without this test its body would be counted twice.
            if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
                bodies.push_back(body);
        }
        for (const engine::Rigidbody* body : bodies)
            nonFinite += NonFiniteOf(*body);
    }
    if (const engine::Camera* camera = ViewCamera()) {
        nonFinite +=
            !Finite(camera->GetTransform().Position()) + !std::isfinite(camera->orthographicSize);
    }
}

void LevelRunReport::CheckTorsoInView() {
    const GameController* controller = GameController::instance.Get();
    // Once LateUpdate has latched the results frame, the view is no longer checked.
    if (controller == nullptr || resultsFrame >= 0) return;
    const StickmanPhysicsController* ragdoll = controller->GetPlayerRagdoll();
    const engine::Camera* camera = ViewCamera();
    if (ragdoll == nullptr || camera == nullptr) return;
    const engine::Vector3 centre = camera->GetTransform().Position();
    const engine::Vector2 half = camera->HalfExtents();
    for (const char* name : torsoLimbs) {
        const StickmanPhysicsLimb* limb = ragdoll->GetLimb(name);
        if (limb == nullptr) continue;
        const engine::Vector3 at = limb->GetTransform().Position();
        // A position that is not a number is outside every view.
        if (!(std::fabs(at.x - centre.x) <= half.x && std::fabs(at.y - centre.y) <= half.y)) {
            ++torsoOutOfViewFrames;
            // Stops at the first limb found outside, so a frame adds at most 1 however many torso
            // limbs are out of view.
            return;
        }
    }
}

void LevelRunReport::Record(GameState state) {
    // LateUpdate calls this every frame; only a change from the last entry is stored, so a state
    // that comes back later gets a new entry.
    if (!states.empty() && states.back().state == state) return;
    states.push_back({state, clockFrames});
    // The vehicle's place and the ramp's height are sampled only on entering gameplay, since both
    // can still change before the run. Without a ramp, rampHeight keeps its -1.
    if (state != GameState::gameplay) return;
    const GameController* controller = GameController::instance.Get();
    if (controller != nullptr && controller->vehicleController) {
        vehicleAtStart = controller->vehicleController->GetTransform().Position();
    }
    if (const MapEditorManager* map = MapEditorManager::instance.Get(); map && map->ramp) {
        rampHeight = map->ramp->currentHeight;
    }
}

void LevelRunReport::LateUpdate() {
    // Frames are counted while the level's clock runs, so a pause leaves every moment in place.
    if (engine::Time::DeltaTime() > 0.0f) ++clockFrames;
    const long frame = clockFrames;
    const GameController* controller = GameController::instance.Get();
    if (controller == nullptr) return;
    Record(controller->gameState());
    // The negative start value marks "not seen yet"; once set, the frame is never overwritten. The
    // other moments below latch the same way.
    if (wheelTearFrame < 0 && controller->vehicleController) {
        for (const WheelJoint& wheel : controller->vehicleController->wheels) {
            if (wheel.detached) wheelTearFrame = frame;
        }
    }
    const SlowmotionManager* slow = SlowmotionManager::InstanceIfExist();
    // A slow motion under way, not the manager's flag: a slow motion cut short (a scene left in
    // the middle of one, the menu's crash among them) leaves the flag set into the next level.
    if (throwFrame < 0 && slow != nullptr && slow->state != SlowmotionState::none) {
        throwFrame = frame;
    }
    if (throwFrame >= 0 && frame == throwFrame + 20) throwTimeScale = engine::Time::TimeScale();
    const MapEditorManager* map = MapEditorManager::instance.Get();
    // The flag is raised by the map manager's periodic check, so this frame is when the crossing
    // was noticed, which can be slightly after the limb passed the line.
    if (playZoneFrame < 0 && map != nullptr && map->playerEnterPlayZone) playZoneFrame = frame;
    if (resultsFrame < 0 && controller->gameState() == GameState::after_gameplay) {
        resultsFrame = frame;
    }
}

nlohmann::json LevelRunReport::LimbsReport() {
    // Every limb of the level's rider by name, with what it took; none before a rider exists.
    nlohmann::json limbs = nlohmann::json::object();
    const GameController* controller = GameController::instance.Get();
    const StickmanPlayer* player = controller != nullptr ? controller->player.Get() : nullptr;
    if (player == nullptr) return limbs;
    const auto& taken = player->LimbDamage();
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // Damage entries carry no name of their own here: entry i is paired with name i, so both
        // lists must keep the same order.
        limbs[StickmanSkeletonUtils::skeletonLimbs[i]] = {{"damage", taken[i].damage},
                                                          {"fractured", taken[i].fractured}};
    }
    return limbs;
}

void LevelRunReport::Report(nlohmann::json& summary) const {
    nlohmann::json list = nlohmann::json::array();
    for (const StateEntry& s : states) {
        // Pairs that begin with a string become a JSON object, here one with "state" and "frame".
        list.push_back({{"state", StateName(s.state)}, {"frame", s.frame}});
    }
    summary["states"] = list;
    const RaceStatsManager* manager = RaceStatsManager::instance.Get();
    // Without a statistics manager a default record is reported, so the keys below are present
    // either way.
    const RaceStats stats = manager != nullptr ? manager->currentRaceStats : RaceStats{};
    summary["air_time"] = stats.airTime;
    summary["max_height"] = stats.maxHeight;
    summary["max_distance"] = stats.maxDistance;
    summary["fractures"] = stats.fracturesCount;
    summary["money_earned"] = stats.totalMoneyEarned;
    summary["goal"] = stats.goal ? nlohmann::json(GoalProgressName(stats.goal->progress))
                                 : nlohmann::json(nullptr);
    summary["ramp_height"] = rampHeight;
    // Two plain numbers make a JSON array, [x, y]; z is left out.
    summary["vehicle_at_start"] = {vehicleAtStart.x, vehicleAtStart.y};
    summary["balance_before"] = balanceBefore;
    summary["balance_after"] = Economy::instance()->money();
    summary["limbs"] = LimbsReport();
    // A moment that did not occur is written as -1.
    summary["events"] = {{"wheel_torn_off", wheelTearFrame},
                         {"throw", throwFrame},
                         {"play_zone", playZoneFrame},
                         {"results", resultsFrame}};
    summary["non_finite"] = nonFinite;
    summary["torso_out_of_view_frames"] = torsoOutOfViewFrames;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::LevelRunReport, "LevelRunReport")
