#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

namespace physics_detail {
struct WorldImpl;
}

// The 3D physics world of an engine. Components add themselves when enabled and leave when
// disabled or destroyed. Each fixed step: bodies moved by code are teleported, wheels and drives
// act, the solver runs one step, poses are written back to the transforms, and the contact,
// trigger and joint-break hooks run.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Bodies drawn interpolated go back to the pose of their last step, so the frame's steps and
    // every per-step hook see the pose physics holds.
    void BeginFrame() override;
    void FixedStep(float dt) override;
    // Bodies with interpolation show a pose between their last two steps (or ahead of the last
    // one) for the frame being drawn: from here until the next frame begins, their transforms
    // hold that drawn pose.
    void Animate(float dt) override;
    // A world the old scene left empty starts the new one as a fresh world would: a level plays
    // the same whether it is the first scene of a launch or comes after others.
    void SceneLoading(int buildIndex) override;

    // The current engine's world; Find does not create one.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    long StepCount() const;
    physics_detail::WorldImpl& Impl() { return *impl; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl;
};

}  // namespace engine
