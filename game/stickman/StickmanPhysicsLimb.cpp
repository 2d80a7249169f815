/*
 * Turns the contacts of one ragdoll limb into a ground flag and damage reports, and runs the
 * limb's colour effects. Each report goes to the owning StickmanPhysicsController together with
 * the limb, and is dropped when there is no controller. The flash and the destroy fade are
 * coroutines that write the same sprite colour and keep apart through two handles: a flash clears
 * its handle when it ends, while a fade leaves its handle set.
 */
#include "game/stickman/StickmanPhysicsLimb.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanPhysicsController.h"

namespace game {

// The base limb's fields are described first. physicsController is not among the fields, so code
// has to assign it before ground tests and damage reports have any effect.
void StickmanPhysicsLimb::Describe(engine::FieldBuilder<engine::Component>& f) {
    StickmanSkeletonLimb::Describe(f);
    f.Field("rb", &StickmanPhysicsLimb::rb)
        .Field("hj", &StickmanPhysicsLimb::hj)
        .Field("physicsLimbType", &StickmanPhysicsLimb::physicsLimbType)
        .Field("collisionDamageModificator", &StickmanPhysicsLimb::collisionDamageModificator)
        .Field("defaultLimbMass", &StickmanPhysicsLimb::defaultLimbMass)
        .Field("igniteParticle", &StickmanPhysicsLimb::igniteParticle)
        .Field("buoyancyComponent", &StickmanPhysicsLimb::buoyancyComponent)
        .Field("spriteRenderer", &StickmanPhysicsLimb::spriteRenderer)
        .Field("normalLimbColor", &StickmanPhysicsLimb::normalLimbColor);
}

void StickmanPhysicsLimb::GetCollisionDamage(const CollisionDamageArgs& args) {
    if (StickmanPhysicsController* controller = physicsController.Get()) {
        controller->GetLimbCollisionDamage(args, *this);
    }
}

void StickmanPhysicsLimb::GetBulletDamage(const BulletDamageArgs& args) {
    if (StickmanPhysicsController* controller = physicsController.Get()) {
        controller->GetLimbBulletDamage(args, *this);
    }
}

void StickmanPhysicsLimb::GetOtherDamage(const OtherDamageArgs& args) {
    if (StickmanPhysicsController* controller = physicsController.Get()) {
        controller->GetLimbOtherDamage(args, *this);
    }
}

// The mask belongs to the controller, so a limb without one treats nothing as ground.
bool StickmanPhysicsLimb::IsGroundObject(const engine::Collision& collision) const {
    const StickmanPhysicsController* controller = physicsController.Get();
    return controller != nullptr && collision.gameObject != nullptr &&
           PhysicsUtils::LayerIsInLayerMask(collision.gameObject->Layer(),
                                            controller->groundedLayerMask);
}

void StickmanPhysicsLimb::OnCollisionEnter(const engine::Collision& collision) {
    // The flag is set before the damage is reported, so a damage handler already sees the new
    // ground state.
    if (IsGroundObject(collision)) isGrounded = true;
    // The order is the contact, this limb's object, then the other object. The last can be null,
    // which IsGroundObject also allows for.
    GetCollisionDamage({collision, &GetGameObject(), collision.gameObject});
}

void StickmanPhysicsLimb::OnCollisionExit(const engine::Collision& collision) {
    if (IsGroundObject(collision)) isGrounded = false;
}

void StickmanPhysicsLimb::SetColor(const engine::Color& color) {
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->color = color;
}

engine::Color StickmanPhysicsLimb::CurrentColor() const {
    const engine::SpriteRenderer* sprite = spriteRenderer.Get();
    return sprite != nullptr ? sprite->color : normalLimbColor;
}

bool StickmanPhysicsLimb::DamageColorAnimation(engine::Color startColor, engine::Color finalColor,
                                               float transitionIn, float transitionOut) {
    // A flash stopped with its object (deactivated) no longer blocks; a destroy fade always does.
    if (damageColorAnimation.IsRunning() || destroyColorAnimation) return false;
    // Both loops of the flash begin at p = 0 and therefore suspend at least once, so this handle
    // is stored before the routine gets to the line that clears it.
    damageColorAnimation =
        StartRoutine(FlashRoutine(startColor, finalColor, transitionIn, transitionOut));
    return true;
}

engine::Routine StickmanPhysicsLimb::FlashRoutine(engine::Color startColor,
                                                  engine::Color finalColor, float transitionIn,
                                                  float transitionOut) {
    // p is the share of the transition done. With transitionIn 0.5 and frames of 0.125 s it takes
    // 0, 0.25, 0.5 and 0.75, then reaches 1 and leaves; finalColor itself is first shown by the
    // next loop at its p = 0. A transition of 0 ends the loop after one frame, as the division
    // gives infinity or NaN.
    for (float p = 0.0f; p < 1.0f; p += engine::Time::DeltaTime() / transitionIn) {
        SetColor(engine::Color::Lerp(startColor, finalColor, p));
        co_await engine::WaitFrame{};
    }
    for (float p = 0.0f; p < 1.0f; p += engine::Time::DeltaTime() / transitionOut) {
        SetColor(engine::Color::Lerp(finalColor, normalLimbColor, p));
        co_await engine::WaitFrame{};
    }
    // The loop leaves before p = 1 is drawn, so the resting colour has to be set here.
    SetColor(normalLimbColor);
    // An empty handle tells DestroyColorAnimation that there is no flash to stop.
    damageColorAnimation = {};
}

void StickmanPhysicsLimb::DestroyColorAnimation(engine::Color finalColor, float delay,
                                                float destroyTime) {
    // The first call wins: a later one with another colour or delay is ignored.
    if (destroyColorAnimation) return;
    // The flash stops but keeps its handle, so no flash starts over the fade.
    if (damageColorAnimation) StopRoutine(damageColorAnimation);
    destroyColorAnimation = StartRoutine(DestroyRoutine(finalColor, delay, destroyTime));
}

engine::Routine StickmanPhysicsLimb::DestroyRoutine(engine::Color finalColor, float delay,
                                                    float destroyTime) {
    // Taken before the delay and after any flash was stopped, so the fade starts from the tint the
    // limb was left with instead of jumping to its normal colour.
    const engine::Color startColor = CurrentColor();
    co_await engine::WaitSeconds{delay};
    for (float p = 0.0f; p < 1.0f; p += engine::Time::DeltaTime() / destroyTime) {
        SetColor(engine::Color::Lerp(startColor, finalColor, p));
        co_await engine::WaitFrame{};
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanPhysicsLimb, "StickmanPhysicsLimb")
