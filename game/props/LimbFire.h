#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class StickmanPhysicsController;
class StickmanPlayer;

// Fire on a stickman's limbs, shared by the burning rings and the fire that spreads between
// stickmen. A limb that caught fire stays marked ignited for good (even once water has put its
// flames out), so it never catches fire again.
namespace LimbFire {

// The stickman's ragdoll, or null.
StickmanPhysicsController* RagdollOf(const StickmanPlayer& player);
// Some physics limb of the stickman is marked ignited.
bool Burns(const StickmanPlayer& player);
// The indices (into the ragdoll's limbs) of the limbs not marked ignited.
std::vector<size_t> UnignitedLimbs(const StickmanPhysicsController& ragdoll);
// `count` times, one of `candidates` picked at random (the same limb may come up again) is marked
// ignited and gets a fire effect cloned from `fireTemplate` at its position, unturned, carried
// by the limb and kept as its igniteParticle.
void IgniteLimbs(StickmanPhysicsController& ragdoll, const std::vector<size_t>& candidates,
                 int count, const engine::GameObject* fireTemplate);

}  // namespace LimbFire

}  // namespace game
