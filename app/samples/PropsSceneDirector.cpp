/*
 * Awake settles the launch options and spawns the stickman, Update holds it until the delay is
 * over and throws it once, and Report sums up the scene. Holding and throwing both wait until the
 * player has started and has a ragdoll. The fracture and non-finite counts build up over the run,
 * while the prop figures are taken from the scene at the moment Report is called.
 */
#include "app/samples/PropsSceneDirector.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchArguments.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/flow/Level19Controller.h"
#include "game/props/ExplosiveBarrel.h"
#include "game/props/FireSpreadable.h"
#include "game/props/GiantCage.h"
#include "game/props/LimbFire.h"
#include "game/props/SimpleRing.h"
#include "game/props/SoccerBall.h"
#include "game/props/StickmanPyramid.h"
#include "game/services/LevelGoalManager.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/vehicles/VehicleController.h"

namespace game {
namespace {

// The prop scenes' own options on the command line (the drop scenes share --launch-speed).
[[maybe_unused]] const bool optionsDeclared =
    engine::LaunchArguments::Declare(
        {"launch-speed", "Drop and prop scenes: the speed the stickman is thrown at, m/s"}) &&
    engine::LaunchArguments::Declare(
        {"launch-delay", "Prop scenes: seconds the stickman is held before its throw"});

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class T, class Test>
int CountOf(Test test) {
    int n = 0;
    for (const T* t : engine::FindObjectsOfType<T>())
        n += test(*t) ? 1 : 0;
    return n;
}

}  // namespace

void PropsSceneDirector::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = PropsSceneDirector;
    f.Field("stickmanTemplate", &C::stickmanTemplate)
        .Field("spawnPosition", &C::spawnPosition)
        .Field("launchVelocity", &C::launchVelocity)
        .Field("launchAngle", &C::launchAngle)
        .Field("launchDelay", &C::launchDelay);
}

void PropsSceneDirector::Awake() {
    launchDelay = engine::LaunchArguments::GetFloat("launch-delay", launchDelay);
    // The default speed is the vector's own length, so without the option the velocity is
    // unchanged. For (3, 4, 0) the length is 5, and an option of 10 gives (6, 8, 0). A zero vector
    // has no direction to normalize, so it stays zero whatever speed is asked for.
    const float speed =
        engine::LaunchArguments::GetFloat("launch-speed", glm::length(launchVelocity));
    if (glm::length(launchVelocity) > 0.0f) launchVelocity = glm::normalize(launchVelocity) * speed;
    startTime = engine::Time::GameTime();
    if (!stickmanTemplate) return;
    // Registering comes before the spawn, so this level is already in place while the stickman is
    // being created.
    IStickmanLevel::Register(this);
    registered = true;
    engine::GameObject* stickman =
        engine::Instantiate(*stickmanTemplate, spawnPosition, engine::IdentityRotation());
    if (stickman != nullptr) player.Reset(stickman->GetComponent<StickmanPlayer>());
}

void PropsSceneDirector::OnDestroy() {
    // Awake returns before registering when there is no template, so the flag keeps this call
    // paired with a real registration.
    if (registered) IStickmanLevel::Unregister(this);
}

bool PropsSceneDirector::IsLevelPlayer(const StickmanPlayer& candidate) const {
    // While there is no player this matches nobody, since the address of a reference is not null.
    return player.Get() == &candidate;
}

bool PropsSceneDirector::AddFracture() {
    ++fractures;
    return true;
}

void PropsSceneDirector::EndGame() {
    // Only the gameplay flag changes here; a pending throw and the non-finite count carry on in
    // Update.
    gameplay = false;
}

void PropsSceneDirector::Update() {
    if (!launched && player) {
        // If the delay has passed but the pelvis cannot be found yet, nothing is thrown and the
        // next frame tries again.
        if (engine::Time::GameTime() - startTime < launchDelay) {
            Hold();
        } else if (const StickmanPhysicsLimb* pelvis = Pelvis()) {
            Throw(pelvis->GetTransform().Position(), launchAngle, launchVelocity);
        }
    }
    CountNonFinite();
}

StickmanPhysicsLimb* PropsSceneDirector::Pelvis() const {
    const StickmanPlayer* stickman = player.Get();
    const StickmanPhysicsController* ragdoll = stickman ? LimbFire::RagdollOf(*stickman) : nullptr;
    // The limb named "spine0" serves as the pelvis. The result is null until the player has
    // started, which also makes Throw fail until then.
    return ragdoll != nullptr && stickman->WasStarted() ? ragdoll->GetLimb("spine0") : nullptr;
}

// Until the throw the ragdoll waits in its standing pose, held still.
void PropsSceneDirector::Hold() {
    const StickmanPlayer* stickman = player.Get();
    StickmanPhysicsController* ragdoll = stickman ? LimbFire::RagdollOf(*stickman) : nullptr;
    if (ragdoll == nullptr || !stickman->WasStarted()) return;
    // This is repeated every frame of the wait. A kinematic body ignores gravity and contacts, so
    // the pose does not sag before Throw releases it.
    ragdoll->ApplyRbFuncToAllLimbs([](engine::Rigidbody& body) { body.SetKinematic(true); });
}

bool PropsSceneDirector::Throw(const engine::Vector3& pelvis, float angle,
                               const engine::Vector3& velocity) {
    const StickmanPhysicsLimb* root = Pelvis();
    if (root == nullptr) return false;
    // The pivot is read once before the loop, because the pelvis is itself among the bodies about
    // to be moved.
    const engine::Vector3 from = root->GetTransform().Position();
    const engine::Quaternion turn = engine::Euler(0.0f, 0.0f, angle);
    LimbFire::RagdollOf(*player)->ApplyRbFuncToAllLimbs([&](engine::Rigidbody& body) {
        // Each limb's offset from the old pelvis is turned and laid out again from the new one, so
        // the ragdoll moves as one rigid piece. With an angle of 180, a limb one metre above the
        // pelvis ends one metre below it.
        body.SetPosition(pelvis + turn * (body.Position() - from));
        body.SetRotation(turn * body.Rotation());
        // The body is made dynamic before it gets its velocities, so that they go to a body able
        // to move by them.
        body.SetKinematic(false);
        body.SetVelocity(velocity);
        body.SetAngularVelocity(engine::Vector3(0.0f));
    });
    launched = true;
    return true;
}

void PropsSceneDirector::CountNonFinite() {
    for (const engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
        if (!Finite(body->Position()) || !Finite(body->Velocity()) ||
            !Finite(body->AngularVelocity())) {
            // This counts bodies per frame, not distinct bodies: one body that stays non-finite
            // for ten frames adds ten.
            ++nonFinite;
        }
    }
}

void PropsSceneDirector::Report(nlohmann::json& summary) const {
    summary["non_finite"] = nonFinite;
    // In a scene whose level controller plays the stickman, the run and its goal are the
    // level's to report.
    if (registered) {
        summary["fractures"] = fractures;
        summary["launched"] = launched;
        if (LevelGoalManager* goals = LevelGoalManager::instance.Get())
            summary["goal"] = GoalProgressName(goals->GetGoal(RaceStats{}).progress);
    }
    int burning = 0;
    for (const StickmanPlayer* stickman : engine::FindObjectsOfType<StickmanPlayer>()) {
        if (const StickmanPhysicsController* ragdoll = LimbFire::RagdollOf(*stickman)) {
            // Limbs of every stickman found are added together, and an empty limb slot adds zero.
            for (const auto& limb : ragdoll->physicsLimbs)
                burning += limb && limb->isIgnited;
        }
    }
    summary["ignited_limbs"] = burning;
    summary["fire_effects"] = static_cast<int>(engine::FindObjectsOfType<FireFX>().size());
    summary["barrels"] = static_cast<int>(engine::FindObjectsOfType<ExplosiveBarrel>().size());
    summary["rings_lit"] = CountOf<SimpleRing>([](const SimpleRing& r) { return r.activated; });
    summary["cages_locked"] =
        CountOf<GiantCage>([](const GiantCage& c) { return c.IsActivated(); });
    summary["balls_started"] =
        CountOf<SoccerBall>([](const SoccerBall& b) { return b.IsActivated(); });
    summary["pyramid_frozen"] =
        CountOf<StickmanPyramidUnit>([](const StickmanPyramidUnit& u) { return u.IsFrozen(); });
    // The key is missing when no such controller exists, and 0 when the controller has no target
    // vehicle. With several controllers the last one found sets the value.
    for (const Level19Controller* headOn : engine::FindObjectsOfType<Level19Controller>()) {
        const VehicleController* second = headOn->targetVehicle.Get();
        summary["second_vehicle_motor"] = second ? second->inputMotor : 0.0f;
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::PropsSceneDirector, "PropsSceneDirector")
