/*
 * Drops or throws a stickman's ragdoll at the ground, once or in a sweep of heights or speeds with
 * several seeds, and measures limb depth, joint excess, fractures and rest. Awake turns the launch
 * arguments into cases and calls Spawn, which clears the state of the case before the rest use it.
 * LateUpdate launches the ragdoll once it has started, samples it each frame and ends a sweep's
 * case through FinishCase, which leaves the next Spawn to a later LateUpdate. FixedUpdate samples
 * between physics steps, EndGame marks the end, and Report writes the result.
 */
#include "app/samples/StickmanDropDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchArguments.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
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
        {"rest-delay", "Drop scenes: seconds the ragdoll rests before the run ends"}) &&
    engine::LaunchArguments::Declare(
        {"launch-angle", "Drop scene: degrees above +X the stickman is thrown at"}) &&
    engine::LaunchArguments::Declare(
        {"slope", "Drop scene: degrees the ground is turned (negative: down towards +X)"}) &&
    engine::LaunchArguments::Declare(
        {"sweep-heights", "Drop scene: drop from every height A:B:STEP, one case each", false}) &&
    engine::LaunchArguments::Declare(
        {"sweep-speeds", "Drop scene: throw at every speed A:B:STEP, one case each", false}) &&
    engine::LaunchArguments::Declare(
        {"seeds", "Drop scene: tumbles per case (seeds 1..N; a single run takes seed 1)"}) &&
    engine::LaunchArguments::Declare(
        {"substeps", "Drop scene: substeps of the world's step the limbs ask for"});

// A sweep's range "A:B:STEP": A, A + STEP, ... up to B. Empty, with the fault logged, when the
// text is no such range.
std::vector<float> SweepValues(const std::string& option, const std::string& text) {
    float values[3] = {0.0f, 0.0f, 0.0f};
    const char* at = text.c_str();
    for (int i = 0; i < 3; ++i) {
        // Each pass reads one number and expects the character after it. For "0.5:60:0.5" the
        // first two reads stop at a colon and the third at the end of the text, so a fourth part
        // or trailing letters are refused.
        char* end = nullptr;
        values[i] = std::strtof(at, &end);
        const char expected = i < 2 ? ':' : '\0';
        // end == at means that no number was read. The finite test is needed because strtof also
        // accepts "inf" and "nan".
        if (end == at || *end != expected || !std::isfinite(values[i])) {
            engine::Log::Errorf("--{}: expected A:B:STEP, as 0.5:60:0.5, not '{}'", option, text);
            return {};
        }
        // Steps over the colon. After the third number this points past the terminator, but the
        // loop ends before it is read.
        at = end + 1;
    }
    const auto [from, to, step] = values;
    constexpr float largest = 100000.0f;
    // The step is tested first, so the division is not reached with a step of zero. Writing it as
    // !(step > 0) would refuse a NaN as well.
    if (!(step > 0.0f) || to < from || (to - from) / step > largest) {
        engine::Log::Errorf("--{}: '{}' needs A <= B and a STEP above 0 giving at most {} cases",
                            option, text, largest);
        return {};
    }
    std::vector<float> out;
    // The 1e-4 keeps B in the range when rounding leaves the quotient just under a whole number.
    // 0.5:60:0.5 gives 59.5 / 0.5 = 119, so 120 values from 0.5 to 60. Each value is computed from
    // its index, so rounding errors do not add up.
    const long count = std::lround(std::floor((to - from) / step + 1e-4f));
    for (long i = 0; i <= count; ++i)
        out.push_back(from + step * static_cast<float>(i));
    return out;
}

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The lowest point of a collider's own geometry along `up` (the physics bounds add a contact
// margin).
float LowestPoint(const engine::Collider& collider, const engine::Vector3& up) {
    const engine::ColliderShape shape = collider.GetShape();
    const engine::Transform& t = collider.GetTransform();
    const engine::Vector3 scale = t.LossyScale();
    const engine::Vector3 center = t.TransformPoint(shape.center);
    const auto height = [&up](const engine::Vector3& p) { return glm::dot(p, up); };
    using Kind = engine::ColliderShape::Kind;
    switch (shape.kind) {
        case Kind::sphere:
            // The radius takes the largest axis of the scale: radius 0.5 under scale (1, 2, 1)
            // reaches 1.0 below the centre.
            return height(center) - shape.radius * std::max({scale.x, scale.y, scale.z});
        case Kind::capsule: {
            engine::Vector3 axis(0.0f);
            // Half the distance between the centres of the two end caps: height 2 and radius 0.5
            // give 0.5. A height below twice the radius gives 0, which leaves a sphere.
            axis[shape.direction] = std::max(0.0f, shape.height * 0.5f - shape.radius);
            const engine::Vector3 a = t.TransformPoint(shape.center + axis);
            const engine::Vector3 b = t.TransformPoint(shape.center - axis);
            return std::min(height(a), height(b)) -
                   shape.radius * std::max({scale.x, scale.y, scale.z});
        }
        case Kind::box: {
            float lowest = height(center);
            // The three low bits of i choose the side on X, Y and Z: i = 5 is +X, -Y, +Z. The
            // corners go through TransformPoint, which applies the scale, so none is multiplied in
            // here.
            for (int i = 0; i < 8; ++i) {
                const engine::Vector3 corner((i & 1 ? 0.5f : -0.5f) * shape.size.x,
                                             (i & 2 ? 0.5f : -0.5f) * shape.size.y,
                                             (i & 4 ? 0.5f : -0.5f) * shape.size.z);
                lowest = std::min(lowest, height(t.TransformPoint(shape.center + corner)));
            }
            return lowest;
        }
        default: {
            engine::Vector3 min, max;
            return collider.GetBounds(min, max) ? min.y : center.y;
        }
    }
}

// Used for the worst cases in a sweep's report. rested_at is null when the case ended in water or
// ran out of frames.
nlohmann::json CaseJson(const StickmanDropDirector::Case& c,
                        const StickmanDropDirector::Outcome& o) {
    return {{"height", c.height},
            {"speed", c.speed},
            {"seed", c.seed},
            {"rested_at", o.restedAt ? nlohmann::json(*o.restedAt) : nlohmann::json(nullptr)},
            {"fractures", o.fractures},
            {"non_finite", o.nonFinite},
            {"max_limit_excess_deg", o.maxLimitExcess},
            {"worst_joint", o.worstJoint},
            {"lowest_limb_y", o.lowestLimbY},
            {"final_lowest_limb_y", o.finalLowest}};
}

}  // namespace

void StickmanDropDirector::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanDropDirector;
    f.Field("stickmanTemplate", &C::stickmanTemplate)
        .Field("terrain", &C::terrain)
        .Field("groundTop", &C::groundTop)
        .Field("dropHeight", &C::dropHeight)
        .Field("launchSpeed", &C::launchSpeed)
        .Field("launchAngle", &C::launchAngle)
        .Field("launchHeight", &C::launchHeight)
        .Field("slope", &C::slope)
        .Field("showPose", &C::showPose)
        .Field("useBuoyancyPhysics", &C::useBuoyancyPhysics)
        .Field("restDelay", &C::restDelay)
        .Field("caseFrames", &C::caseFrames);
}

// Registers before anything is spawned, so the level is in place when the stickman appears. The
// arguments are read before Spawn too, because it uses restDelay and substeps.
void StickmanDropDirector::Awake() {
    IStickmanLevel::Register(this);
    dropHeight = engine::LaunchArguments::GetFloat("drop-height", dropHeight);
    launchSpeed = engine::LaunchArguments::GetFloat("launch-speed", launchSpeed);
    launchAngle = engine::LaunchArguments::GetFloat("launch-angle", launchAngle);
    slope = engine::LaunchArguments::GetFloat("slope", slope);
    if (auto pose = engine::LaunchArguments::Get("show-pose")) showPose = *pose;
    restDelay = engine::LaunchArguments::GetFloat("rest-delay", restDelay);
    // Clamped before the cast, since converting a float outside the range of int is undefined. The
    // fraction is dropped, so 2.9 gives 2, and 0 leaves the bodies' own substeps alone.
    substeps = static_cast<int>(
        std::clamp(engine::LaunchArguments::GetFloat("substeps", 0.0f), 0.0f, 64.0f));
    const float seedCount = engine::LaunchArguments::GetFloat("seeds", 1.0f);
    const unsigned seeds = static_cast<unsigned>(std::clamp(seedCount, 1.0f, 1000.0f));
    if (!stickmanTemplate) {
        engine::Log::Error("StickmanDropDirector: no stickman template");
        return;
    }
    // The ground turns about the point (0, groundTop, 0), which is also the point Sample measures
    // its plane from; the two have to stay the same. A slope of 0 leaves the terrain where the
    // scene put it.
    if (terrain && slope != 0.0f) {
        terrain->GetTransform().SetPositionAndRotation(engine::Vector3(0.0f, groundTop, 0.0f),
                                                       engine::Euler(0.0f, 0.0f, slope));
    }
    const auto heights = engine::LaunchArguments::Get("sweep-heights");
    const auto speeds = engine::LaunchArguments::Get("sweep-speeds");
    // If both ranges are given, the heights win and the speeds are not read.
    sweeping = heights || speeds;
    if (sweeping) {
        // Every height at the scene's launch speed, or every speed from the launch height.
        const std::vector<float> values =
            heights ? SweepValues("sweep-heights", *heights) : SweepValues("sweep-speeds", *speeds);
        // Seeds run inside values: heights 10 and 20 with two seeds give (10, 1), (10, 2), (20,
        // 1), (20, 2). They start at 1 because seed 0 stands for no tumble.
        for (const float value : values) {
            for (unsigned seed = 1; seed <= seeds; ++seed) {
                cases.push_back(heights ? Case{value, launchSpeed, seed}
                                        : Case{launchHeight, value, seed});
            }
        }
        // Reached when SweepValues refused the range, as there is at least one seed per value.
        // Nothing has been spawned, so the run has to be ended here.
        if (cases.empty()) {
            engine::Engine::Current().RequestQuit();
            return;
        }
        // The column widths match the row printed in FinishCase; change them together.
        std::printf("%8s %8s %5s %6s %9s %10s %9s %9s  %s\n", "height", "speed", "seed", "rested",
                    "fractures", "limit_deg", "lowest_y", "final_y", "worst joint");
        std::fflush(stdout);
        Spawn(cases.front());
        return;
    }
    const float height = launchSpeed != 0.0f ? launchHeight : dropHeight;
    // A single run tumbles only when asked for seeds, as the sweep's first seed does.
    Spawn(Case{height, launchSpeed, engine::LaunchArguments::Get("seeds") ? 1u : 0u});
}

// Clears what belongs to one case. endGameCalls, endedInWater and enteredWaterAt are left as they
// are, since Report writes them for a single run only.
void StickmanDropDirector::Spawn(const Case& c) {
    current = c;
    outcome = Outcome();
    gameplay = true;
    launched = false;
    endedAt.reset();
    caseFrame = 0;
    spawnedAt = engine::Time::GameTime();
    // The same seed gives the same tumble, in a sweep as in a single run.
    if (c.seed != 0) engine::Random::InitState(c.seed);
    engine::GameObject* stickman =
        engine::Instantiate(*stickmanTemplate, engine::Vector3(0.0f, groundTop + c.height, 0.0f),
                            engine::IdentityRotation());
    player.Reset(stickman != nullptr ? stickman->GetComponent<StickmanPlayer>() : nullptr);
    StickmanPhysicsAnimation* driver = player ? player->physicsAnimationController.Get() : nullptr;
    if (driver == nullptr) return;
    // A negative delay keeps the template's own; 0 is a real value and means no delay.
    if (restDelay >= 0.0f) driver->conditionsDelay = restDelay;
    StickmanPhysicsController* ragdoll = driver->physicsController.Get();
    if (ragdoll == nullptr) return;
    if (useBuoyancyPhysics) {
        ragdoll->useBuoyancyPhysics = true;
        ragdoll->InitializeBuoyancyPhysics();
    }
    if (substeps > 0) {
        ragdoll->ApplyRbFuncToAllLimbs(
            [this](engine::Rigidbody& body) { body.substeps = substeps; });
    }
}

// Undoes the registration in Awake, so that no pointer to a destroyed director is left behind.
void StickmanDropDirector::OnDestroy() {
    IStickmanLevel::Unregister(this);
}

bool StickmanDropDirector::IsLevelPlayer(const StickmanPlayer& candidate) const {
    return player.Get() == &candidate;
}

bool StickmanDropDirector::AddFracture() {
    ++outcome.fractures;
    return true;
}

// The first call in a case sets its end; later ones only raise endGameCalls. An end in water sets
// endedAt but leaves restedAt empty, so it does not count as rest.
void StickmanDropDirector::EndGame() {
    // Counted before the guard: the stickman must end a run once.
    ++endGameCalls;
    if (!gameplay) return;
    gameplay = false;
    endedAt = engine::Time::GameTime() - spawnedAt;
    const StickmanPhysicsAnimation* driver =
        player ? player->physicsAnimationController.Get() : nullptr;
    const StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    endedInWater = ragdoll != nullptr && ragdoll->isInBuoyancy;
    if (!endedInWater) outcome.restedAt = endedAt;
}

// launched is set only after LateUpdate has found the whole chain from player to ragdoll, which
// Sample then follows without null checks. It is false again from Spawn until the next launch.
bool StickmanDropDirector::Sampling() const {
    const StickmanPlayer* stickman = player.Get();
    return launched && showPose.empty() && stickman != nullptr && stickman->WasStarted();
}

// A frame can hold several physics steps, and LateUpdate alone would see only the state after the
// last.
void StickmanDropDirector::FixedUpdate() {
    // Every step's outcome is looked at: the previous step's, before the next one runs.
    if (Sampling()) Sample();
}

void StickmanDropDirector::LateUpdate() {
    // FinishCase has already moved caseIndex on. The return leaves the new stickman time to start
    // before it is launched.
    if (spawnPending) {
        spawnPending = false;
        Spawn(cases[caseIndex]);
        return;
    }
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
                // The animator is switched off before the pose is applied, so that it does not go
                // on moving the model out of it.
                if (model->animator) model->animator->SetEnabled(false);
                model->ApplyPose(showPose);
            }
            posed = true;
        }
        // A posed stickman is never launched, so nothing is sampled for it.
        return;
    }
    if (!launched) {
        // Degrees above +X in the XY plane: speed 10 at 30 degrees gives about (8.66, 5, 0).
        const float radians = launchAngle * std::numbers::pi_v<float> / 180.0f;
        const engine::Vector3 velocity =
            current.speed * engine::Vector3(std::cos(radians), std::sin(radians), 0.0f);
        const bool tumble = current.seed != 0;
        // A zero velocity is not written, so a plain drop keeps whatever velocity the bodies
        // already have.
        ragdoll->ApplyRbFuncToAllLimbs([&velocity, tumble](engine::Rigidbody& body) {
            if (velocity != engine::Vector3(0.0f)) body.SetVelocity(velocity);
            // The thrown rider's tumble: a random turn of every limb, as at a dismount.
            if (tumble) {
                // Torque about Z alone turns the limbs within the XY plane. One number is drawn
                // per limb from the generator Spawn seeded, so an extra draw or another limb order
                // would change the tumble of a seed.
                body.AddTorque(engine::Vector3(0.0f, 0.0f, engine::Random::Range(-100.0f, 100.0f)));
            }
        });
    }
    launched = true;
    if (ragdoll->isInBuoyancy) enteredWaterAt = ragdoll->lastBuoyancyEnterTime;
    Sample();
    // A case ends at EndGame or after caseFrames frames, the launch frame included. The sample
    // just above comes first, so the final values are those of the case's last frame.
    if (sweeping && (endedAt || ++caseFrame >= caseFrames)) FinishCase();
}

void StickmanDropDirector::FinishCase() {
    const Outcome& o = outcome;
    std::printf("%8.2f %8.2f %5u %6s %9d %10.2f %9.3f %9.3f  %s\n", current.height, current.speed,
                current.seed, o.restedAt ? "yes" : "no", o.fractures, o.maxLimitExcess,
                o.lowestLimbY, o.finalLowest, o.worstJoint.c_str());
    std::fflush(stdout);
    // Stored before the stickman goes. The player reference is then cleared at once, so the other
    // callbacks do nothing until the next Spawn.
    finished.emplace_back(current, outcome);
    if (StickmanPlayer* stickman = player.Get())
        engine::Object::Destroy(&stickman->GetGameObject());
    player.Reset(nullptr);
    if (++caseIndex < cases.size()) {
        // The next stickman comes once this one has gone, at the end of the frame.
        spawnPending = true;
    } else {
        engine::Engine::Current().RequestQuit();
    }
}

void StickmanDropDirector::Sample() {
    StickmanPhysicsController* ragdoll =
        player->physicsAnimationController->physicsController.Get();
    const engine::Vector3 up =
        terrain ? terrain->GetTransform().Rotation() * engine::Vector3(0.0f, 1.0f, 0.0f)
                : engine::Vector3(0.0f, 1.0f, 0.0f);
    // Projecting on the ground's normal makes heights distances from the plane, also on a slope.
    // With groundTop 2 and slope -30 the normal is about (0.5, 0.87, 0) and the plane lies at 1.73
    // along it.
    const float groundHeight = glm::dot(engine::Vector3(0.0f, groundTop, 0.0f), up);
    Outcome& o = outcome;
    // finalLowest and finalHighest start afresh with each sample and so end as the last one's,
    // while lowestLimbY is the minimum over the whole case.
    bool first = true;
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (!limb) continue;
        const engine::Transform& t = limb->GetTransform();
        // Position and velocities are counted apart and on every sample, so one broken limb can
        // add 2 each time; the total is not a number of limbs.
        if (!Finite(t.Position())) ++o.nonFinite;
        if (engine::Rigidbody* body = limb->rb.Get()) {
            if (!Finite(body->Velocity()) || !Finite(body->AngularVelocity())) ++o.nonFinite;
        }
        for (const engine::Collider* collider : limb->GetComponents<engine::Collider>()) {
            const float y = LowestPoint(*collider, up) - groundHeight;
            // Left out of the minima and maxima, where one NaN could spoil the comparisons that
            // follow.
            if (!std::isfinite(y)) continue;
            o.lowestLimbY = o.sampled ? std::min(o.lowestLimbY, y) : y;
            o.finalLowest = first ? y : std::min(o.finalLowest, y);
            o.finalHighest = first ? y : std::max(o.finalHighest, y);
            first = false;
            o.sampled = true;
        }
        const engine::HingeJoint* hinge = limb->hj.Get();
        if (hinge != nullptr && hinge->useLimits) {
            // The hinge reads its angle in -180..180; a joint just past a limit near 180 reads
            // from the other side, so the excursion is the smaller of the two readings.
            float excess = std::numeric_limits<float>::infinity();
            // With limits -10..175, a joint really at 182 reads -178. Taken as it is, it would be
            // 168 below the minimum; with 360 added it is 182, only 7 past the maximum, and 7 is
            // kept.
            for (const float turn : {-360.0f, 0.0f, 360.0f}) {
                const float angle = hinge->Angle() + turn;
                excess = std::min(
                    excess, std::max({0.0f, hinge->limits.min - angle, angle - hinge->limits.max}));
            }
            if (std::isfinite(excess) && excess > o.maxLimitExcess) {
                o.maxLimitExcess = excess;
                o.worstJoint = limb->GetLimbName();
            }
        }
    }
}

// A sweep reports totals and worst cases over the finished cases; a single run reports its own
// outcome as it stands.
void StickmanDropDirector::Report(nlohmann::json& summary) const {
    if (sweeping) {
        // The worst case of each kind, and how the fractures grow with the height or speed.
        const auto worst = [this](auto key) {
            // The comparison is strict, so the earliest of equal cases is kept. With no finished
            // case the result is null.
            const std::pair<Case, Outcome>* found = nullptr;
            for (const auto& entry : finished) {
                if (found == nullptr || key(entry.second) > key(found->second)) found = &entry;
            }
            return found ? CaseJson(found->first, found->second) : nlohmann::json(nullptr);
        };
        summary["cases"] = finished.size();
        summary["cases_planned"] = cases.size();
        summary["worst_limit"] = worst([](const Outcome& o) { return o.maxLimitExcess; });
        // Negated because deeper is lower: -0.3 gives 0.3 and beats -0.1, which gives 0.1.
        summary["worst_depth"] = worst([](const Outcome& o) { return -o.lowestLimbY; });
        summary["worst_rest_depth"] = worst([](const Outcome& o) { return -o.finalLowest; });
        std::map<float, std::pair<float, int>> byValue;  // height or speed: fracture sum, count
        int unrested = 0;
        int nonFinite = 0;
        for (const auto& [c, o] : finished) {
            // All seeds of one value share the same float, so the exact key groups them: fractures
            // of 2, 3 and 4 at one height give a mean of 3.
            auto& slot =
                byValue[engine::LaunchArguments::Get("sweep-heights") ? c.height : c.speed];
            slot.first += static_cast<float>(o.fractures);
            ++slot.second;
            if (!o.restedAt) ++unrested;
            nonFinite += o.nonFinite;
        }
        nlohmann::json means = nlohmann::json::array();
        for (const auto& [value, sum] : byValue)
            means.push_back({value, sum.first / static_cast<float>(sum.second)});
        summary["fracture_means"] = means;
        summary["unrested"] = unrested;
        summary["non_finite"] = nonFinite;
        // The run can stop before the last case, for instance at a frame limit, and the figures
        // above then cover only part of the plan.
        if (finished.size() < cases.size()) {
            engine::Log::Errorf("The sweep ended after {} of its {} cases", finished.size(),
                                cases.size());
        }
        return;
    }
    const Outcome& o = outcome;
    summary["rested_at"] = o.restedAt ? nlohmann::json(*o.restedAt) : nlohmann::json(nullptr);
    summary["fractures"] = o.fractures;
    summary["non_finite"] = o.nonFinite;
    summary["max_limit_excess_deg"] = o.maxLimitExcess;
    summary["lowest_limb_y"] = o.lowestLimbY;
    summary["final_lowest_limb_y"] = o.finalLowest;
    summary["final_highest_limb_y"] = o.finalHighest;
    // ended_at is given beside rested_at because an end in water fills only the first.
    // end_game_calls above 1 shows that the stickman ended the run more than once.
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
