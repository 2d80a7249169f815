/*
 * Books each pooled emitter's return when it awakes or is handed out again, and rescales it on
 * request.
 */
#include "game/effects/PooledParticle.h"

#include "engine/content/ClassRegistry.h"
#include "game/effects/PoolReturn.h"

namespace game {

void PooledParticle::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("destroyDelay", &PooledParticle::destroyDelay).Field("ps", &PooledParticle::ps);
}

void PooledParticle::Awake() {
    ScenePoolObject::Awake();
    // Must be read before SetupParticle changes the emitter, as these are the base for every later
    // scaling.
    if (ps) {
        originalSize = ps->startSize;
        originalSpeed = ps->startSpeed;
    }
    Summon();
}

void PooledParticle::Create() {
    ScenePoolObject::Create();
    Summon();
}

void PooledParticle::Summon() {
    ReturnToPoolAfter(*this, destroyDelay);
}

void PooledParticle::SetupParticle(const engine::Vector3& position,
                                   const engine::Quaternion& rotation, float percent) {
    SetTransform(position, rotation);
    if (!ps) return;
    // A percent of 0.4 keeps the original values and 1 gives 2.5 times them. Starting from the
    // originals keeps reuse from compounding the scale.
    const float k = percent * 2.5f;
    ps->startSize = {originalSize.min * k, originalSize.max * k};
    ps->startSpeed = {originalSpeed.min * k, originalSpeed.max * k};
}

WRECKWAY_REGISTER_COMPONENT(BloodParticle)
WRECKWAY_REGISTER_COMPONENT(DustParticle)
WRECKWAY_REGISTER_COMPONENT(GearParticle)
WRECKWAY_REGISTER_COMPONENT(BulletImpactParticle)

}  // namespace game
