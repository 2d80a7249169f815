/*
 * A hard enough knock and a bullet both lead to Detonate, which does all its work in one call. It
 * gathers the colliders in range, tests each object for cover, then pushes and damages what is
 * exposed. Barrels close by are detonated from inside that loop, so a chain runs as nested calls.
 * The detonated flag ends the recursion, and the effects and the barrel's removal come after the
 * loop.
 */
#include "game/props/ExplosiveBarrel.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/ExplosionParticle.h"

namespace game {
namespace {

// Closer than this the blast has no direction to look along, and nothing fits in between.
constexpr float touchingDistance = 1e-4f;

}  // namespace

void ExplosiveBarrel::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = ExplosiveBarrel;
    f.Field("explosionDamage", &C::explosionDamage)
        .Field("explosionForce", &C::explosionForce)
        .Field("explosionRadius", &C::explosionRadius)
        .Field("explosionChainRadius", &C::explosionChainRadius)
        .Field("explosionUpwardsModifier", &C::explosionUpwardsModifier)
        .Field("explosionMask", &C::explosionMask)
        .Field("explosionBlockMask", &C::explosionBlockMask)
        .Field("explosionStartMask", &C::explosionStartMask)
        .Field("minRelativeVelocity", &C::minRelativeVelocity);
}

void ExplosiveBarrel::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr ||
        !engine::LayerIsInMask(collision.gameObject->Layer(), explosionStartMask)) {
        return;
    }
    // The speed must be above the limit: with the default of 5, a knock at exactly 5 does nothing.
    if (glm::length(collision.relativeVelocity) > minRelativeVelocity) Detonate();
}

void ExplosiveBarrel::GetCollisionDamage(const CollisionDamageArgs& /*args*/) {}

void ExplosiveBarrel::GetBulletDamage(const BulletDamageArgs& /*args*/) {
    Detonate();
}

// The blast of another barrel arrives here as damage and is ignored; a chain goes through Detonate
// instead, which tests explosionChainRadius.
void ExplosiveBarrel::GetOtherDamage(const OtherDamageArgs& /*args*/) {}

void ExplosiveBarrel::Detonate() {
    if (detonated) return;
    // Set before the loop, because the sphere can find this barrel's own collider and a chained
    // barrel can find this one. Without it the barrels would set each other off endlessly.
    detonated = true;
    const engine::Vector3 centre = GetTransform().Position();
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, explosionRadius, explosionMask)) {
        engine::GameObject& object = collider->GetGameObject();
        const engine::Vector3 offset = object.GetTransform().Position() - centre;
        // Measured to the object's position, not to the nearest point of its collider, so it can
        // exceed explosionRadius for a large object. That is why the ray length and the falloff
        // are limited below.
        const float distance = glm::length(offset);
        // Only what stands between the barrel and the object shields it: the line is cast no
        // farther than the object (the floor under a stickman lying in the open lies beyond it).
        const bool shielded =
            distance > touchingDistance &&
            engine::Physics::Raycast(centre, offset / distance, std::min(distance, explosionRadius),
                                     explosionBlockMask);
        if (!shielded) {
            if (auto* body = object.GetComponent<engine::Rigidbody>()) {
                body->AddExplosionForce(explosionForce, centre, explosionRadius,
                                        explosionUpwardsModifier, engine::ForceMode::impulse);
            }
            if (auto* damageable = object.GetComponent<IDamageable>()) {
                // With damage 5 and radius 4, an object at distance 1 has a falloff of 0.25 and
                // takes 3.75; at distance 6 the falloff stops at 1 and the damage is 0. A zero
                // radius skips the division and gives full damage.
                const float falloff = explosionRadius > 0.0f
                                          ? std::clamp(distance / explosionRadius, 0.0f, 1.0f)
                                          : 0.0f;
                damageable->GetOtherDamage(
                    {damageType, ExplosionDamageArgs{explosionDamage, distance,
                                                     explosionDamage * (1.0f - falloff)}});
            }
        }
        // Barrels close by go off at once, behind a wall or not.
        auto* barrel = object.GetComponent<ExplosiveBarrel>();
        // Only barrels the sphere has found get here, so a chain radius larger than
        // explosionRadius doesn't widen the search.
        if (barrel != nullptr && distance < explosionChainRadius && !barrel->detonated)
            barrel->Detonate();
    }
    if (EffectsManager* effects = EffectsManager::instance()) {
        effects->PlaySoundOnce(
            "explosion", {engine::Random::Range(0.4f, 0.5f), engine::Random::Range(0.8f, 1.2f)},
            0.0f);
        effects->SummonParticle<ExplosionParticle>(centre, engine::IdentityRotation());
    }
    engine::Object::Destroy(&GetGameObject());
}

WRECKWAY_REGISTER_COMPONENT(ExplosiveBarrel)

}  // namespace game
