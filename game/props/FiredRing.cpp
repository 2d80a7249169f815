/*
 * Adds fire to the plain ring's activation: the base behaviour runs first, then the stickman is
 * traced from the collider and its unburnt limbs are offered to the shared limb fire code.
 */
#include "game/props/FiredRing.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/IronfinchExtensions.h"
#include "game/effects/EffectsManager.h"
#include "game/props/LimbFire.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void FiredRing::Describe(engine::FieldBuilder<engine::Component>& f) {
    // Describes the base fields as well, so a burning ring keeps the plain ring's settings.
    SimpleRing::Describe(f);
    f.Field("fireParticlesCount", &FiredRing::fireParticlesCount)
        .Field("fireParticleTemplate", &FiredRing::fireParticleTemplate);
}

void FiredRing::OnTriggerEnter(engine::Collider& other) {
    SimpleRing::OnTriggerEnter(other);
}

void FiredRing::Activate(bool activate, engine::Collider& other) {
    // Done before the checks below, so the ring still activates for a collider with no stickman or
    // ragdoll.
    SimpleRing::Activate(activate, other);
    // The stickman the collider belongs to, looked for above the collider's own object.
    const StickmanPlayer* player =
        IronfinchExtensions::GetComponentInParentRecursively<StickmanPlayer>(other, false);
    StickmanPhysicsController* ragdoll = player ? LimbFire::RagdollOf(*player) : nullptr;
    if (ragdoll == nullptr) return;
    const std::vector<size_t> candidates = LimbFire::UnignitedLimbs(*ragdoll);
    // A stickman with no limb left to light makes no sound. A missing effects manager skips only
    // the sound, not the fire.
    if (candidates.empty()) return;
    if (EffectsManager* effects = EffectsManager::instance()) {
        effects->PlaySoundOnce("ignite", {0.25f, engine::Random::Range(0.5f, 1.5f)}, 0.0f);
    }
    LimbFire::IgniteLimbs(*ragdoll, candidates, fireParticlesCount, fireParticleTemplate.Get());
}

WRECKWAY_REGISTER_COMPONENT(FiredRing)

}  // namespace game
