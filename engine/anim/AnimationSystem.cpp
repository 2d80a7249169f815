#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    for (const auto& a : animators) {
        if (a.Get() == &animator) return;
    }
    animators.emplace_back(&animator);
}

void AnimationSystem::Animate(float dt) {
    std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
    // By index over the animators present now: an event may wake new ones, which start next frame.
    const size_t count = animators.size();
    for (size_t i = 0; i < count && i < animators.size(); ++i) {
        Animator* a = animators[i].Get();
        if (a != nullptr && a->IsActiveAndEnabled()) a->Step(dt);
    }
}

}  // namespace engine
