/*
 * Runs the pooled particles' cycle: Awake and Create both schedule the return to the pool through
 * Summon. SetupParticle rescales an emitter from the values Awake recorded, and BloodParticle adds
 * a surface test that stops drops on level geometry.
 */
#include "game/effects/PooledParticle.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/PoolReturn.h"

namespace game {

void PooledParticle::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("destroyDelay", &PooledParticle::destroyDelay).Field("ps", &PooledParticle::ps);
}

void PooledParticle::Awake() {
    ScenePoolObject::Awake();
    // Must be recorded before SetupParticle first overwrites these values, since they are the base
    // for every later scaling.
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
    // A percent of 0.4 gives k = 1, the content's own values, and 1.0 gives 2.5 times them.
    // Scaling the originals keeps reuse from compounding earlier factors.
    const float k = percent * 2.5f;
    ps->startSize = {originalSize.min * k, originalSize.max * k};
    ps->startSpeed = {originalSpeed.min * k, originalSpeed.max * k};
}

void BloodParticle::Awake() {
    PooledParticle::Awake();
    if (!ps) return;
    engine::Transform& emitter = ps->GetGameObject().GetTransform();
    ps->surface = [&emitter](engine::Vector2 from,
                             engine::Vector2 to) -> std::optional<engine::Vector2> {
        const engine::Vector2 step = to - from;
        const float length = std::sqrt(step.x * step.x + step.y * step.y);
        // Avoids dividing by a zero length, and the negated test also rejects NaN. A step of (3,
        // 4) has length 5 and direction (0.6, 0.8).
        if (!(length > 1e-6f)) return std::nullopt;
        // Read on each call, because a reused emitter may have moved.
        const float z = emitter.Position().z;
        const engine::Vector3 direction(step.x / length, step.y / length, 0.0f);
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
                 engine::Vector3(from, z), direction, length, engine::Physics::DefaultRaycastLayers,
                 engine::QueryTriggerInteraction::ignore)) {
            // Limbs, vehicles and props fly on: the drops settle on the level itself.
            if (hit.rigidbody != nullptr && !hit.rigidbody->isKinematic) continue;
            // Lifts the resting point 0.02 off the surface along its normal: a floor hit at (4, 1)
            // with normal (0, 1) gives (4, 1.02).
            return engine::Vector2(hit.point.x, hit.point.y) +
                   engine::Vector2(hit.normal.x, hit.normal.y) * 0.02f;
        }
        return std::nullopt;
    };
}

WRECKWAY_REGISTER_COMPONENT(BloodParticle)
WRECKWAY_REGISTER_COMPONENT(DustParticle)
WRECKWAY_REGISTER_COMPONENT(GearParticle)
WRECKWAY_REGISTER_COMPONENT(BulletImpactParticle)

}  // namespace game
