#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

namespace physics2d_detail {
struct World2DImpl;
}

// The 2D physics world of an engine; it steps after the 3D world and never touches it.
class PhysicsWorld2D : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    void FixedStep(float dt) override;
    int Order() const override { return 1; }

    static PhysicsWorld2D& Get();
    physics2d_detail::World2DImpl& Impl() { return *impl; }

private:
    std::unique_ptr<physics2d_detail::World2DImpl> impl;
};

}  // namespace engine
