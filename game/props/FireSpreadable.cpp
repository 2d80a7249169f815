/*
 * Listens to the limb collisions of the stickman's ragdoll and lights its limbs when the other
 * side of a contact is burning. Start subscribes, and OnDestroy must undo it.
 */
#include "game/props/FireSpreadable.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/props/LimbFire.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void FireSpreadable::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("player", &FireSpreadable::player)
        .Field("fireParticlesCount", &FireSpreadable::fireParticlesCount)
        .Field("fireParticleTemplate", &FireSpreadable::fireParticleTemplate);
}

void FireSpreadable::Start() {
    StickmanPhysicsController* ragdoll = player ? LimbFire::RagdollOf(*player) : nullptr;
    if (ragdoll == nullptr) return;
    // The handler captures this component, so the subscription must not outlive it. The token and
    // the ragdoll are kept together for OnDestroy.
    token = ragdoll->OnLimbCollisionDamage.Subscribe(
        [this](const CollisionDamageArgs& args, StickmanPhysicsLimb&) { OnLimbCollision(args); });
    subscribedTo.Reset(ragdoll);
}

void FireSpreadable::OnDestroy() {
    if (StickmanPhysicsController* ragdoll = subscribedTo.Get())
        ragdoll->OnLimbCollisionDamage.Unsubscribe(token);
}

void FireSpreadable::OnLimbCollision(const CollisionDamageArgs& args) {
    const StickmanPlayer* self = player.Get();
    if (self == nullptr || LimbFire::Burns(*self) || args.b == nullptr) return;
    // The contact may be with a limb deep in the hierarchy, so the stickman is looked for on the
    // root object.
    const auto* other =
        args.b->GetTransform().Root().GetGameObject().GetComponent<StickmanPlayer>();
    if (other != nullptr && LimbFire::Burns(*other)) ActivateFire();
}

void FireSpreadable::ActivateFire() {
    // Callers can come here directly, so the ragdoll is checked again. A stickman already burning
    // can catch more fire, but only on limbs not yet ignited.
    StickmanPhysicsController* ragdoll = player ? LimbFire::RagdollOf(*player) : nullptr;
    if (ragdoll == nullptr || fireParticlesCount <= 0) return;
    LimbFire::IgniteLimbs(*ragdoll, LimbFire::UnignitedLimbs(*ragdoll), fireParticlesCount,
                          fireParticleTemplate.Get());
}

WRECKWAY_REGISTER_COMPONENT(FireSpreadable)
WRECKWAY_REGISTER_COMPONENT(FireFX)

}  // namespace game
