#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "game/stickman/IDamageable.h"
#include "game/stickman/PlayerCamera.h"
#include "game/stickman/StickmanSkeletonUtils.h"

namespace game {

class StickmanPhysicsAnimation;
class StickmanPhysicsLimb;

enum class StickmanPlayerState { alive = 0, dead = 1 };

// The top of one stickman: brings it up in a seat pose, keeps its health, and answers the
// ragdoll's hits with fractures, sounds and particles.
class StickmanPlayer : public engine::Behaviour {
public:
    StickmanPlayerState playerState = StickmanPlayerState::alive;
    bool disableLimbsSelfCollisions = false;
    engine::Ref<StickmanPhysicsAnimation> physicsAnimationController;
    engine::Ref<PlayerCamera> playerCamera;
    bool autoInitialize = false;
    float airTorqueForce = 500.0f;
    float groundTorqueForce = 50.0f;
    float buoyancyEndGameTime = 5.0f;
    float maxHealth = 100.0f;
    float bulletDamageOutfitProtectionPercent = 0.0f;
    float maxBulletDamageReducted = 0.2f;
    float abilityProtectionPercent = 0.0f;

    static constexpr float damageNormalizer = 3.0f;
    static constexpr float bulletDamageModifier = 25.0f;
    static constexpr float collisionDamageModifier = 2.0f;
    static constexpr float fractureDamageThreshold = 500.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Initialize(const std::string& poseName);
    void Initialize();
    void InitializeInEditor(const std::string& poseName);
    float health() const { return healthValue; }
    void SetHealth(float value);
    void ApplyPhysicsTorque(float direction);
    void ActivateStunt(const std::string& stuntName);
    void ResetPlayer();
    void HandleEvents();

    void OnLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
    void OnLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb& limb);
    void OnLimbOtherDamage(const OtherDamageArgs& args, StickmanPhysicsLimb& limb);

    // What one limb took since the run began: the sum of its collisions' damage, and whether a
    // hit hard enough to count a fracture broke it.
    struct LimbDamageTaken {
        float damage = 0.0f;
        bool fractured = false;
    };
    // A fracture: the limb (its index among the skeleton's names) and the game time and frame
    // of the hit.
    struct FractureMoment {
        int limb = 0;
        double gameTime = 0.0;
        long frame = 0;
    };
    // By limb index, in the order of the skeleton's names.
    const std::array<LimbDamageTaken, StickmanSkeletonUtils::limbCount>& LimbDamage() const {
        return limbDamage;
    }
    const std::vector<FractureMoment>& Fractures() const { return fractures; }

    // How many limbs the death split set loose (for the run's summary and tests).
    int LimbsSplitOnDeath() const { return limbsSplit; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Die();
    void Scream(float now);
    void ImpactSound(float now);
    void ReleaseEvents();

    float healthValue = 0.0f;
    float chanceToSplitLimbs = 1.0f;
    float splitLimbsPercent = 0.7f;
    float lastScreamTime = 0.0f;
    float screamDelay = 0.5f;
    float lastImpactSoundTime = 0.0f;
    float impactSoundDelay = 0.5f;
    int limbsSplit = 0;
    std::array<LimbDamageTaken, StickmanSkeletonUtils::limbCount> limbDamage{};
    std::vector<FractureMoment> fractures;
    int collisionToken = 0;
    int bulletToken = 0;
    int otherToken = 0;
};

// Holds a stickman template reference for tooling; does nothing at run time.
class StickmanSpawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> stickmanTemplate;
    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

// Keeps a single body upright with a pair of opposed forces above and below its centre.
class ActiveRagdoll : public engine::Behaviour {
public:
    bool keepUpright = true;
    float uprightForce = 10.0f;
    float additionalUpwardForce = 10.0f;
    float uprightOffset = 1.45f;
    float angle = 90.0f;
    float dampenAngularForce = 0.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::StickmanPlayerState, {"alive", game::StickmanPlayerState::alive},
                    {"dead", game::StickmanPlayerState::dead});
