/*
 * Runs the blast through its pooled life: Awake and Create both go through Summon, which starts
 * the animation and books the return, and OnPush ends it.
 */
#include "game/effects/ExplosionParticle.h"

#include "engine/content/ClassRegistry.h"
#include "engine/time/Time.h"
#include "game/effects/PoolReturn.h"

namespace game {

void ExplosionParticle::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("destroyDelay", &ExplosionParticle::destroyDelay)
        .Field("animator", &ExplosionParticle::animator);
}

void ExplosionParticle::Awake() {
    ScenePoolObject::Awake();
    Summon();
}

void ExplosionParticle::Create() {
    ScenePoolObject::Create();
    Summon();
}

void ExplosionParticle::Summon() {
    isActive = true;
    if (animator) {
        animator->SetEnabled(true);
        animator->Play("explode");
    }
    // Booked even without an animator, so the object still gets back to the pool.
    ReturnToPoolAfter(*this, destroyDelay);
}

void ExplosionParticle::Update() {
    // A frame without game time (a paused clock) leaves the parameter as it was.
    const float dt = engine::Time::DeltaTime();
    // At a frame time of 0.02 seconds "speed" becomes 50; zero would divide by zero.
    if (isActive && animator && dt > 0.0f) animator->SetFloat("speed", 1.0f / dt);
}

// Clearing the flag stops Update from writing to the animator.
void ExplosionParticle::OnPush() {
    isActive = false;
    ScenePoolObject::OnPush();
}

WRECKWAY_REGISTER_COMPONENT(ExplosionParticle)

}  // namespace game
