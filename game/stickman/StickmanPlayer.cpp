/*
 * Drives one stickman through its life: set-up, the hand-over from animation to ragdoll physics,
 * damage, death and reset. Calls go down through the animation driver to its physics and animation
 * controllers, and hits come back up as three ragdoll events whose tokens are kept here. Bullets
 * lower health, and reaching zero can break the ragdoll apart; collisions only add to per-limb
 * totals, fractures, sounds and particles. Subscriptions follow the driver's initialisation and
 * must be released before the player goes away. A separate small behaviour holds a single body
 * upright with paired forces.
 */
#include "game/stickman/StickmanPlayer.h"

#include <cmath>
#include <vector>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/effects/IStickmanEffects.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"

namespace game {

// Only the tunable values are listed. The two sound delays are left out, so both keep their
// default of 0.5.
void StickmanPlayer::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanPlayer;
    f.Field("disableLimbsSelfCollisions", &C::disableLimbsSelfCollisions)
        .Field("physicsAnimationController", &C::physicsAnimationController)
        .Field("playerCamera", &C::playerCamera)
        .Field("autoInitialize", &C::autoInitialize)
        .Field("airTorqueForce", &C::airTorqueForce)
        .Field("groundTorqueForce", &C::groundTorqueForce)
        .Field("buoyancyEndGameTime", &C::buoyancyEndGameTime)
        .Field("maxHealth", &C::maxHealth)
        .Field("bulletDamageOutfitProtectionPercent", &C::bulletDamageOutfitProtectionPercent)
        .Field("maxBulletDamageReducted", &C::maxBulletDamageReducted)
        .Field("abilityProtectionPercent", &C::abilityProtectionPercent)
        .Field("chanceToSplitLimbs", &C::chanceToSplitLimbs)
        .Field("splitLimbsPercent", &C::splitLimbsPercent);
}

// First half of the automatic path; Start does the second. The ragdoll's graphics are hidden and
// its events connected here, but health is still zero until Start sets it. That does not count as
// a death, because only SetHealth tests for one.
void StickmanPlayer::Awake() {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (disableLimbsSelfCollisions && ragdoll != nullptr) {
        // The list is completed before any collision is switched off, since each call below takes
        // one collider together with the whole list.
        std::vector<engine::Collider*> colliders;
        for (const auto& limb : ragdoll->physicsLimbs) {
            if (!limb) continue;
            for (engine::Collider* c : limb->GetComponentsInChildren<engine::Collider>(true)) {
                colliders.push_back(c);
            }
        }
        for (engine::Collider* c : colliders)
            PhysicsUtils::EnableCollision(colliders, *c, false);
    }
    if (autoInitialize && driver != nullptr && ragdoll != nullptr) {
        ragdoll->ShowAllGraphics(false);
        driver->Initialize();
        HandleEvents();
    }
}

void StickmanPlayer::Start() {
    // Without autoInitialize nothing happens here, and the caller is expected to use Initialize
    // with a pose name.
    if (!autoInitialize) return;
    SetHealth(maxHealth);
    if (StickmanPhysicsAnimation* driver = physicsAnimationController.Get())
        driver->TurnToPhysics();
}

void StickmanPlayer::OnDestroy() {
    ReleaseEvents();
}

// The manual counterpart of Awake and Start in one call. If the driver or either controller is
// missing, it returns before touching anything, so health and subscriptions stay as they were.
void StickmanPlayer::Initialize(const std::string& poseName) {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    if (driver == nullptr || !driver->animationController || !driver->physicsController) return;
    // The pose has to be in place before the driver initialises, because the offsets between
    // ragdoll and animated limbs are measured in the initialisation pose.
    driver->animationController->ApplyPose(poseName);
    driver->physicsController->ShowAllGraphics(false);
    driver->Initialize();
    HandleEvents();
    SetHealth(maxHealth);
    driver->TurnToPhysics();
    // The pose is applied once more to the animated model after the hand-over to physics.
    driver->animationController->ApplyPose(poseName);
}

// Refills health only: it neither poses the model, connects events nor starts physics.
void StickmanPlayer::Initialize() {
    SetHealth(maxHealth);
}

// Poses the model first, then lets the driver initialise, then clones limbs across. No health is
// set and no events are connected.
void StickmanPlayer::InitializeInEditor(const std::string& poseName) {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    if (driver == nullptr || !driver->animationController || !driver->physicsController) return;
    driver->animationController->ApplyPose(poseName);
    driver->InitializeInEditor();
    driver->physicsController->CloneLimbsToAnimationLimbs();
}

// Takes any value without clamping, so health may go below zero or above maxHealth. Raising it
// again does not bring a dead player back to alive.
void StickmanPlayer::SetHealth(float value) {
    healthValue = value;
    if (healthValue <= 0.0f && playerState == StickmanPlayerState::alive) {
        // The state changes before Die runs, so further hits on a dead player cannot split the
        // ragdoll a second time.
        playerState = StickmanPlayerState::dead;
        Die();
    }
}

// Splits the ragdoll by destroying hinges on a random set of limbs. The limbs drawn are the ones
// spared; those left in the list lose their hinge.
void StickmanPlayer::Die() {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (ragdoll == nullptr) return;
    const int n = static_cast<int>(ragdoll->physicsLimbs.size());
    // With chanceToSplitLimbs at 0.25, a draw below 0.75 leaves the body whole; at 1 the split
    // goes ahead for every draw from 0 up.
    if (engine::Random::Value() < 1.0f - chanceToSplitLimbs) return;
    // The number of limbs to spare. With 14 limbs and 0.7 the product is 9.8, which rounds to 10,
    // leaving 4 to lose their hinges. Clamping to n keeps the loop below from drawing from an
    // empty list.
    const int m = static_cast<int>(std::nearbyint(
        std::clamp(splitLimbsPercent * static_cast<float>(n), 0.0f, static_cast<float>(n))));
    std::vector<int> indices(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        indices[static_cast<size_t>(i)] = i;
    for (int i = 0; i < m; ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(indices.size()));
        // Erasing each drawn index means no limb is drawn twice.
        indices.erase(indices.begin() + at);
    }
    for (const int index : indices) {
        StickmanPhysicsLimb* limb = ragdoll->physicsLimbs[static_cast<size_t>(index)].Get();
        // A limb without a hinge, or one already destroyed, is passed over and not counted, so
        // limbsSplit can end up below the number left in the list.
        if (limb == nullptr || !limb->hj) continue;
        engine::Object::Destroy(limb->hj.Get());
        ++limbsSplit;
    }
}

// Grabbing reverses the turn. With the default forces and direction 1, a free ragdoll gets -500
// for air and -50 for ground, and a grabbing one gets 500 and 50.
void StickmanPlayer::ApplyPhysicsTorque(float direction) {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (ragdoll == nullptr) return;
    const float s = ragdoll->isGrabbing() ? -1.0f : 1.0f;
    ragdoll->ApplyTorque(s * airTorqueForce * -direction, s * groundTorqueForce * -direction);
}

void StickmanPlayer::ActivateStunt(const std::string& stuntName) {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    if (driver != nullptr && driver->animationController) {
        driver->animationController->PlayStuntAnimation(stuntName);
    }
}

// Returns from ragdoll to the animated model: the ragdoll is hidden and frozen while the animation
// is shown. Health, playerState and the damage records are not written here.
void StickmanPlayer::ResetPlayer() {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    if (driver == nullptr || !driver->physicsController || !driver->animationController) return;
    driver->physicsController->ShowAllGraphics(false);
    driver->animationController->ShowAllGraphics(true);
    driver->LevelReset();
    // Set after LevelReset, so that whatever the reset does, auto-grab ends up off.
    driver->useAutoGrab = false;
    driver->physicsController->UseComponentFunc<engine::Collider>(
        [](engine::Collider& collider) { collider.SetEnabled(false); });
    // Without colliders the hidden bodies would fall for ever (and a body without shapes has no
    // inertia to keep its joints stable); they wait, held still, until the next hand-over wakes
    // them.
    driver->physicsController->ApplyRbFuncToAllLimbs([](engine::Rigidbody& body) {
        body.SetVelocity(engine::Vector3(0.0f));
        body.SetAngularVelocity(engine::Vector3(0.0f));
        body.SetKinematic(true);
    });
    // The ragdoll is now hidden and still, so the camera is pointed at the animated model's root
    // limb instead.
    if (PlayerCamera* camera = playerCamera.Get()) {
        if (StickmanAnimationLimb* root = driver->animationController->GetLimb("spine0")) {
            camera->target(&root->GetLimbTransform());
        }
    }
}

// Safe to repeat in the sense that old subscriptions are dropped first, so a second call does not
// make each hit count twice. With no ragdoll it returns before releasing anything.
void StickmanPlayer::HandleEvents() {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (ragdoll == nullptr) return;
    ReleaseEvents();
    // The handlers capture this player by pointer, which is why OnDestroy has to release them.
    collisionToken = ragdoll->OnLimbCollisionDamage.Subscribe(
        [this](const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) {
            OnLimbCollisionDamage(args, limb);
        });
    bulletToken = ragdoll->OnLimbBulletDamage.Subscribe(
        [this](const BulletDamageArgs& args, StickmanPhysicsLimb& limb) {
            OnLimbBulletDamage(args, limb);
        });
    otherToken = ragdoll->OnLimbOtherDamage.Subscribe(
        [this](const OtherDamageArgs& args, StickmanPhysicsLimb& limb) {
            OnLimbOtherDamage(args, limb);
        });
}

// Must run while the driver still refers to the ragdoll that issued the tokens, since they are
// handed back to whichever ragdoll it finds. Clearing them to 0 makes a repeated call hand back no
// old token.
void StickmanPlayer::ReleaseEvents() {
    StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    if (ragdoll != nullptr) {
        ragdoll->OnLimbCollisionDamage.Unsubscribe(collisionToken);
        ragdoll->OnLimbBulletDamage.Unsubscribe(bulletToken);
        ragdoll->OnLimbOtherDamage.Unsubscribe(otherToken);
    }
    collisionToken = bulletToken = otherToken = 0;
}

void StickmanPlayer::Scream(float now) {
    // Limits screams to one per delay. As lastScreamTime starts at 0, nothing is heard until game
    // time passes 0.5.
    if (now <= lastScreamTime + screamDelay) return;
    IStickmanEffects& effects = IStickmanEffects::Get();
    const std::string name = effects.GetPlayerRandomScreamSoundName();
    const float volume = engine::Random::Range(0.1f, 0.3f);
    const float pitch = engine::Random::Range(0.6f, 0.9f);
    effects.PlaySoundOnce(name, volume, pitch, 0.5f);
    lastScreamTime = now;
}

void StickmanPlayer::ImpactSound(float now) {
    if (now <= lastImpactSoundTime + impactSoundDelay) return;
    IStickmanEffects& effects = IStickmanEffects::Get();
    const std::string name = effects.GetPlayerRandomImpactSoundName();
    const float volume = engine::Random::Range(0.1f, 0.3f);
    const float pitch = engine::Random::Range(0.8f, 1.0f);
    effects.PlaySoundOnce(name, volume, pitch, 0.5f);
    lastImpactSoundTime = now;
}

// Turns one collision into records, sounds and particles without changing health. Hits before
// gameplay are ignored; with no level at all, the hit is still handled but cannot count as a
// fracture.
void StickmanPlayer::OnLimbCollisionDamage(const CollisionDamageArgs& args,
                                           StickmanPhysicsLimb& limb) {
    IStickmanLevel* level = IStickmanLevel::Get();
    if (level != nullptr && level->IsBeforeGameplay()) return;
    const StickmanPhysicsAnimation* driver = physicsAnimationController.Get();
    const StickmanPhysicsController* ragdoll = driver ? driver->physicsController.Get() : nullptr;
    const float raw = PhysicsUtils::GetDamageByCollision(args.collision);
    // Two scales are used from here on: sounds compare the normalised value with the ragdoll's
    // threshold, while fractures, blood and limb totals use the raw one. A raw 101 becomes 303,
    // enough for a scream at a threshold of 300.
    const float a = raw * damageNormalizer;
    const float t =
        ragdoll != nullptr ? ragdoll->collisionDamageParameters.minCollisionDamageThreshold : 0.0f;
    const float now = engine::Time::GameTime();

    const int id = StickmanSkeletonUtils::GetSkeletonLimbID(limb.GetLimbName());
    if (id >= 0) limbDamage[static_cast<std::size_t>(id)].damage += raw;
    // Only the level's own player collects fractures. An unknown limb name still adds to the
    // level's count but has no entry here, and a limb hit hard twice gets two moments.
    if (raw > fractureDamageThreshold && level != nullptr && level->IsLevelPlayer(*this)) {
        level->AddFracture();
        if (id >= 0) {
            limbDamage[static_cast<std::size_t>(id)].fractured = true;
            fractures.push_back({id, now, engine::Time::FrameCount()});
        }
    }
    if (a > 0.3f * t) ImpactSound(now);
    if (a > t) {
        Scream(now);
        ImpactSound(now);
    }
    IStickmanEffects& effects = IStickmanEffects::Get();
    // The upper bound is exclusive, as the index draw in Die also needs, so only 8 and 9 pass: two
    // chances in ten.
    if (a > 2.0f * t && engine::Random::Range(0, 10) > 7) {
        effects.PlaySoundOnce("bone-crack", 0.15f, engine::Random::Range(0.6f, 1.0f), 0.5f);
    }
    if (a > 0.5f * t) effects.PlaySoundOnce("impact_1", 0.1f, 0.5f, 0.5f);
    // The particles need a contact point; the sounds above do not, so they have already been dealt
    // with.
    if (args.collision.contacts.empty()) return;
    const engine::ContactPoint& contact = args.collision.contacts.front();
    const engine::Quaternion turn =
        engine::FromToRotation(engine::Vector3(1.0f, 0.0f, 0.0f), contact.normal);
    // Blood stays off until the preference is saved as 1. Its limit is below the fracture limit,
    // so a raw 450 bleeds without breaking anything.
    if (engine::Preferences::GetInt("blood-enabled", 0) == 1 && raw > 400.0f) {
        const float length = glm::length(contact.normal);
        // A zero normal is kept at zero rather than divided by its length, which would give NaN;
        // the blood then appears at the contact point itself.
        const engine::Vector3 n = length > 0.0f ? contact.normal / length : engine::Vector3(0.0f);
        effects.SummonBloodParticle(contact.point + n * 0.4f, turn);
    }
    effects.SummonDustParticle(contact.point, turn);
}

// The limb struck makes no difference. Health is lowered before the scream, so a fatal hit has
// already gone through Die by then.
void StickmanPlayer::OnLimbBulletDamage(const BulletDamageArgs& args,
                                        StickmanPhysicsLimb& /*limb*/) {
    // The protection is a fraction from 0 to 1, despite its name. At 0.5 with
    // maxBulletDamageReducted at 0.2, the factor is 0.6; at full protection 0.2 of the damage
    // still remains.
    const float l = std::lerp(1.0f, maxBulletDamageReducted,
                              std::clamp(bulletDamageOutfitProtectionPercent, 0.0f, 1.0f));
    SetHealth(healthValue -
              args.damage * damageNormalizer * bulletDamageModifier * l / abilityProtectionPercent);
    Scream(engine::Time::GameTime());
}

// Other damage is only heard: it changes neither health nor the limb records.
void StickmanPlayer::OnLimbOtherDamage(const OtherDamageArgs& /*args*/,
                                       StickmanPhysicsLimb& /*limb*/) {
    Scream(engine::Time::GameTime());
}

void StickmanSpawner::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("stickmanTemplate", &StickmanSpawner::stickmanTemplate);
}

void ActiveRagdoll::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = ActiveRagdoll;
    f.Field("keepUpright", &C::keepUpright)
        .Field("uprightForce", &C::uprightForce)
        .Field("additionalUpwardForce", &C::additionalUpwardForce)
        .Field("uprightOffset", &C::uprightOffset)
        .Field("angle", &C::angle)
        .Field("dampenAngularForce", &C::dampenAngularForce);
}

void ActiveRagdoll::Awake() {
    body.Reset(GetComponent<engine::Rigidbody>());
    if (body) body->SetMaxAngularVelocity(40.0f);
}

// The opposed uprightForce parts cancel as a net push and leave a turning effect, while
// additionalUpwardForce is added at both points. With the defaults the first point gets 20 and the
// second 0, a net lift of 20 per step.
void ActiveRagdoll::FixedUpdate() {
    if (!keepUpright || !body) return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.Position();
    const engine::Quaternion r = PhysicsUtils::RotationZ(angle);
    body->AddForceAtPosition(engine::Vector3(0.0f, uprightForce + additionalUpwardForce, 0.0f),
                             p + r * t.TransformPoint(engine::Vector3(0.0f, uprightOffset, 0.0f)),
                             engine::ForceMode::force);
    body->AddForceAtPosition(engine::Vector3(0.0f, -uprightForce + additionalUpwardForce, 0.0f),
                             p + r * t.TransformPoint(engine::Vector3(0.0f, -uprightOffset, 0.0f)),
                             engine::ForceMode::force);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanPlayer, "StickmanPlayer")
WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanSpawner, "StickmanSpawner")
WRECKWAY_REGISTER_COMPONENT_AS(game::ActiveRagdoll, "ActiveRagdoll")
