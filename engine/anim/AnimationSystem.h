#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

// Advances every active and enabled animator once a frame, in the order they woke, with the
// frame's game time (so slow motion slows them and a pause stops them).
class AnimationSystem : public EngineSystem {
public:
    void Add(Animator& animator);
    void Animate(float dt) override;
    int Count() const { return static_cast<int>(animators.size()); }

private:
    std::vector<Ref<Animator>> animators;
};

}  // namespace engine
