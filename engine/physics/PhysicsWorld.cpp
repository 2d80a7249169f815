/*
 * Passes the engine's frame callbacks on to the WorldImpl it owns, which holds the simulation
 * itself. The one calculation made here is how far to blend the drawn poses.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::BeginFrame() {
    impl->RestoreSteppedPoses();
}

void PhysicsWorld::SceneLoading(int /*buildIndex*/) {
    impl->ResetIfEmpty();
}

void PhysicsWorld::FixedStep(float dt) {
    impl->Step(dt);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Animate(float) {
    // Unsimulated time as a share of one fixed step: with 0.005 left over and a step of 0.02, the
    // fraction is 0.25.
    const double fraction = Engine::Current().GetTime().accumulator / TimeState::fixedDelta;
    impl->Interpolate(static_cast<float>(fraction));
}

long PhysicsWorld::StepCount() const {
    return impl->steps;
}

}  // namespace engine
