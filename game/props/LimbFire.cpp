/*
 * Finds a stickman's ragdoll, reads which of its limbs are marked ignited, and sets limbs on fire.
 * The functions keep no state of their own: the marks live on the limbs, so what IgniteLimbs sets
 * is what Burns and UnignitedLimbs read afterwards. The indices from UnignitedLimbs can serve as
 * the candidates of IgniteLimbs, as long as both are given the same ragdoll.
 */
#include "game/props/LimbFire.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game::LimbFire {

// Goes through the animation driver; a missing driver and a driver without a ragdoll both give
// null.
StickmanPhysicsController* RagdollOf(const StickmanPlayer& player) {
    const StickmanPhysicsAnimation* driver = player.physicsAnimationController.Get();
    return driver != nullptr ? driver->physicsController.Get() : nullptr;
}

bool Burns(const StickmanPlayer& player) {
    const StickmanPhysicsController* ragdoll = RagdollOf(player);
    if (ragdoll == nullptr) return false;
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (limb && limb->isIgnited) return true;
    }
    return false;
}

// Empty limb slots are left out but still counted, so an index stays valid for physicsLimbs
// itself.
std::vector<size_t> UnignitedLimbs(const StickmanPhysicsController& ragdoll) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < ragdoll.physicsLimbs.size(); ++i) {
        const StickmanPhysicsLimb* limb = ragdoll.physicsLimbs[i].Get();
        if (limb != nullptr && !limb->isIgnited) indices.push_back(i);
    }
    return indices;
}

void IgniteLimbs(StickmanPhysicsController& ragdoll, const std::vector<size_t>& candidates,
                 int count, const engine::GameObject* fireTemplate) {
    if (candidates.empty()) return;
    for (int i = 0; i < count; ++i) {
        // The cast index relies on Range leaving out its upper bound: 3 candidates give 0, 1 or 2.
        const size_t pick = candidates[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        StickmanPhysicsLimb* limb = ragdoll.physicsLimbs[pick].Get();
        if (limb == nullptr) continue;
        // Marked before the template is looked at, so a limb counts as ignited even when no effect
        // can be made.
        limb->isIgnited = true;
        if (fireTemplate == nullptr) continue;
        engine::Transform& at = limb->GetLimbTransform();
        engine::GameObject* fire =
            engine::Instantiate(*fireTemplate, at.Position(), engine::IdentityRotation());
        if (fire == nullptr) continue;
        fire->GetTransform().SetParent(&at, true);
        // When a limb is picked twice, this refers to the later fire.
        limb->igniteParticle.Reset(&fire->GetTransform());
    }
}

}  // namespace game::LimbFire
