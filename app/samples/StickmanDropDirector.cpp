/*
 * Awake applies the options, spawns the stickman and sets up its ragdoll. Once the player has
 * started, LateUpdate takes one of two paths: it holds the requested pose, or it launches the
 * limbs once and samples them every frame. EndGame is called through the level interface and fixes
 * how and when the run ended. Sampling goes on after that, so the final limb heights in the report
 * come from the last frame sampled, not from the moment the run ended.
 */
#include "app/samples/StickmanDropDirector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/LaunchArguments.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {
namespace {

// The drop scenes' own options on the command line.
[[maybe_unused]] const bool optionsDeclared =
    engine::LaunchArguments::Declare({"drop-height", "Drop scenes: height of the drop, metres"}) &&
    engine::LaunchArguments::Declare(
        {"launch-speed", "Drop and prop scenes: the speed the stickman is thrown at, m/s"}) &&
    engine::LaunchArguments::Declare(
        {"show-pose", "Drop scenes: the stickman stays animated in this pose", false}) &&
    engine::LaunchArguments::Declare(
        {"rest-delay", "Drop scenes: seconds the ragdoll rests before the run ends"});

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The lowest point of a collider's own geometry (the physics bounds add a contact margin).
float LowestPoint(const engine::Collider& collider) {
    const engine::ColliderShape shape = collider.GetShape();
    const engine::Transform& t = collider.GetTransform();
    const engine::Vector3 scale = t.LossyScale();
    const engine::Vector3 center = t.TransformPoint(shape.center);
    using Kind = engine::ColliderShape::Kind;
    switch (shape.kind) {
        case Kind::sphere:
            // The radius grows with the largest axis scale, since a sphere collider stays round
            // under uneven scaling. With radius 0.5, scale (1, 2, 1) and the centre at height 3,
            // the lowest point is at 2.
            return center.y - shape.radius * std::max({scale.x, scale.y, scale.z});
        case Kind::capsule: {
            engine::Vector3 axis(0.0f);
            // This is the distance from the middle to the centre of each end cap: height 2 and
            // radius 0.5 give 0.5. A capsule shorter than its diameter gives 0 and is treated as a
            // sphere.
            axis[shape.direction] = std::max(0.0f, shape.height * 0.5f - shape.radius);
            const engine::Vector3 a = t.TransformPoint(shape.center + axis);
            const engine::Vector3 b = t.TransformPoint(shape.center - axis);
            // Either end may be the lower one once the limb has turned, so both are taken to world
            // space before the radius is subtracted.
            return std::min(a.y, b.y) - shape.radius * std::max({scale.x, scale.y, scale.z});
        }
        case Kind::box: {
            float lowest = center.y;
            // The three low bits of i choose the corner's signs, so i = 5 is +x, -y, +z. All eight
            // are tried because any corner of a turned box can be the lowest.
            for (int i = 0; i < 8; ++i) {
                const engine::Vector3 corner((i & 1 ? 0.5f : -0.5f) * shape.size.x,
                                             (i & 2 ? 0.5f : -0.5f) * shape.size.y,
                                             (i & 4 ? 0.5f : -0.5f) * shape.size.z);
                lowest = std::min(lowest, t.TransformPoint(shape.center + corner).y);
            }
            return lowest;
        }
        default: {
            // Other shapes fall back on the physics bounds, margin included, and on the centre's
            // height when there are no bounds.
            engine::Vector3 min, max;
            return collider.GetBounds(min, max) ? min.y : center.y;
        }
    }
}

}  // namespace

void StickmanDropDirector::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanDropDirector;
    f.Field("stickmanTemplate", &C::stickmanTemplate)
        .Field("groundTop", &C::groundTop)
        .Field("dropHeight", &C::dropHeight)
        .Field("launchSpeed", &C::launchSpeed)
        .Field("launchHeight", &C::launchHeight)
        .Field("showPose", &C::showPose)
        .Field("useBuoyancyPhysics", &C::useBuoyancyPhysics)
        .Field("restDelay", &C::restDelay);
}

void StickmanDropDirector::Awake() {
    // Registration precedes every early return below, so OnDestroy can unregister without a check.
    IStickmanLevel::Register(this);
    dropHeight = engine::LaunchArguments::GetFloat("drop-height", dropHeight);
    launchSpeed = engine::LaunchArguments::GetFloat("launch-speed", launchSpeed);
    if (auto pose = engine::LaunchArguments::Get("show-pose")) showPose = *pose;
    restDelay = engine::LaunchArguments::GetFloat("rest-delay", restDelay);
    if (!stickmanTemplate) {
        engine::Log::Error("StickmanDropDirector: no stickman template");
        return;
    }
    // A launch speed other than zero selects launchHeight, and dropHeight then has no effect. With
    // the defaults and ground at 0, a drop starts at height 2 and a launch at height 1.
    const float height = launchSpeed != 0.0f ? launchHeight : dropHeight;
    engine::GameObject* stickman =
        engine::Instantiate(*stickmanTemplate, engine::Vector3(0.0f, groundTop + height, 0.0f),
                            engine::IdentityRotation());
    if (stickman != nullptr) player.Reset(stickman->GetComponent<StickmanPlayer>());
    StickmanPhysicsAnimation* driver = player ? player->physicsAnimationController.Get() : nullptr;
    if (driver == nullptr) return;
    if (restDelay >= 0.0f) driver->conditionsDelay = restDelay;
    StickmanPhysicsController* ragdoll = driver->physicsController.Get();
    if (useBuoyancyPhysics && ragdoll != nullptr) {
        ragdoll->useBuoyancyPhysics = true;
        ragdoll->InitializeBuoyancyPhysics();
    }
}

void StickmanDropDirector::OnDestroy() {
    IStickmanLevel::Unregister(this);
}

bool StickmanDropDirector::IsLevelPlayer(const StickmanPlayer& candidate) const {
    return player.Get() == &candidate;
}

bool StickmanDropDirector::AddFracture() {
    ++fractures;
    return true;
}

void StickmanDropDirector::EndGame() {
    // Counted before the guard: the stickman must end a run once.
    ++endGameCalls;
    if (!gameplay) return;
    gameplay = false;
    endedAt = engine::Time::GameTime();
    const StickmanPhysicsAnimation* driver =
        player ? player->physicsAnimationController.Get() : nullptr;
    const StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    endedInWater = ragdoll != nullptr && ragdoll->isInBuoyancy;
    // A run that ends in water leaves restedAt empty and has only an end time. Without a ragdoll
    // the run counts as ended on land.
    if (!endedInWater) restedAt = endedAt;
}

void StickmanDropDirector::LateUpdate() {
    StickmanPlayer* stickman = player.Get();
    if (stickman == nullptr || !stickman->WasStarted()) return;
    StickmanPhysicsAnimation* driver = stickman->physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (ragdoll == nullptr) return;
    if (!showPose.empty()) {
        if (!posed) {
            // Back to the animated stickman, held still in the pose.
            stickman->ResetPlayer();
            ragdoll->VisuallyActivateLimbs(false);
            StickmanAnimationController* model = driver->animationController.Get();
            if (model != nullptr) {
                // The animator is switched off before the pose is applied, so that it cannot write
                // over the pose on later frames.
                if (model->animator) model->animator->SetEnabled(false);
                model->ApplyPose(showPose);
            }
            posed = true;
        }
        // Pose mode skips sampling, so the limb figures in the report keep their initial zeros.
        return;
    }
    // The velocity is given once, on the first frame with a started player and a ragdoll;
    // repeating it would cancel gravity and impacts. A speed of zero leaves the limbs to fall.
    if (!launched && launchSpeed != 0.0f) {
        ragdoll->ApplyRbFuncToAllLimbs([this](engine::Rigidbody& body) {
            body.SetVelocity(engine::Vector3(launchSpeed, 0.0f, 0.0f));
        });
    }
    launched = true;
    // Refreshed on each frame in the water, this keeps the latest entry time even after the
    // ragdoll has left it.
    if (ragdoll->isInBuoyancy) enteredWaterAt = ragdoll->lastBuoyancyEnterTime;
    Sample();
}

void StickmanDropDirector::Sample() {
    // The chain is followed without null checks because LateUpdate has just made them; another
    // caller would have to do the same.
    StickmanPhysicsController* ragdoll =
        player->physicsAnimationController->physicsController.Get();
    bool first = true;
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (!limb) continue;
        const engine::Transform& t = limb->GetTransform();
        if (!Finite(t.Position())) ++nonFinite;
        if (engine::Rigidbody* body = limb->rb.Get()) {
            // Position and velocities are checked separately, so one limb can add two to the count
            // in a single frame.
            if (!Finite(body->Velocity()) || !Finite(body->AngularVelocity())) ++nonFinite;
        }
        for (const engine::Collider* collider : limb->GetComponents<engine::Collider>()) {
            // Heights are relative to the ground's top, so -0.02 means a limb two centimetres
            // deep. Non-finite heights are skipped to keep them out of the minimum and maximum.
            const float y = LowestPoint(*collider) - groundTop;
            if (!std::isfinite(y)) continue;
            // The first reading of the run replaces the initial 0, which would otherwise hide that
            // no limb ever came down to the ground. By contrast, first restarts on each call, so
            // the two final values describe one frame only.
            lowestLimbY = sampled ? std::min(lowestLimbY, y) : y;
            finalLowest = first ? y : std::min(finalLowest, y);
            finalHighest = first ? y : std::max(finalHighest, y);
            first = false;
            sampled = true;
        }
        const engine::HingeJoint* hinge = limb->hj.Get();
        if (hinge != nullptr && hinge->useLimits) {
            // The hinge reads its angle in -180..180; a joint just past a limit near 180 reads
            // from the other side, so the excursion is the smaller of the two readings.
            float excess = std::numeric_limits<float>::infinity();
            for (const float turn : {-360.0f, 0.0f, 360.0f}) {
                const float angle = hinge->Angle() + turn;
                // With limits 0 to 170 and a reading of -175, the three turns give excesses of
                // 535, 175 and 15. The smallest, 15, is right, because -175 is the same angle as
                // 185.
                excess = std::min(
                    excess, std::max({0.0f, hinge->limits.min - angle, angle - hinge->limits.max}));
            }
            if (std::isfinite(excess)) maxLimitExcess = std::max(maxLimitExcess, excess);
        }
    }
}

void StickmanDropDirector::Report(nlohmann::json& summary) const {
    // A time that was never set is written as null, which keeps it apart from a time of 0.
    summary["rested_at"] = restedAt ? nlohmann::json(*restedAt) : nlohmann::json(nullptr);
    summary["fractures"] = fractures;
    summary["non_finite"] = nonFinite;
    summary["max_limit_excess_deg"] = maxLimitExcess;
    summary["lowest_limb_y"] = lowestLimbY;
    summary["final_lowest_limb_y"] = finalLowest;
    summary["final_highest_limb_y"] = finalHighest;
    if (useBuoyancyPhysics) {
        summary["entered_water_at"] =
            enteredWaterAt ? nlohmann::json(*enteredWaterAt) : nlohmann::json(nullptr);
        summary["ended_at"] = endedAt ? nlohmann::json(*endedAt) : nlohmann::json(nullptr);
        summary["ended_in_water"] = endedInWater;
        summary["end_game_calls"] = endGameCalls;
    }
    if (const StickmanPlayer* stickman = player.Get()) {
        const StickmanPhysicsAnimation* driver = stickman->physicsAnimationController.Get();
        if (driver != nullptr) {
            summary["air_time"] = driver->airTime;
            summary["max_height"] = driver->maxYPos;
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanDropDirector, "StickmanDropDirector")
