/*
 * Owns the Box2D side of the world and hands it fixed steps, dropping those whose dt is zero,
 * negative or NaN.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/Engine.h"
#include "engine/physics2d/detail/World2DImpl.h"

namespace engine {

PhysicsWorld2D::PhysicsWorld2D() : impl(std::make_unique<physics2d_detail::World2DImpl>()) {}
// Defined here because unique_ptr needs the complete World2DImpl to delete it.
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::FixedStep(float dt) {
    if (dt > 0.0f) impl->Step(dt);
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return Engine::Current().GetSystem<PhysicsWorld2D>();
}

}  // namespace engine
