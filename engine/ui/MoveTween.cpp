/*
 * Moves objects toward a target a little each frame and calls back when they arrive. Move puts a
 * tween in one list, Animate steps each entry once per call and drops those that ended, and Read
 * and Write pick the position the tween's space names. Handles hold only an id and look the system
 * up on each call, so they can outlive both the tween and the engine.
 */
#include "engine/ui/MoveTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool TweenHandle::IsRunning() const {
    Engine* engine = Engine::CurrentOrNull();
    auto* system = engine ? engine->FindSystem<TweenSystem>() : nullptr;
    return system != nullptr && system->IsRunning(id);
}

void TweenHandle::Cancel() const {
    Engine* engine = Engine::CurrentOrNull();
    if (auto* system = engine ? engine->FindSystem<TweenSystem>() : nullptr) system->Cancel(id);
}

TweenSystem& TweenSystem::Current() {
    return Engine::Current().GetSystem<TweenSystem>();
}

TweenHandle TweenSystem::Move(GameObject& target, Vector3 to, float duration,
                              MoveTweenSettings settings) {
    // A target that isn't finite starts nothing: the caller gets the empty handle (id 0, which no
    // tween has) and onComplete isn't called.
    if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) return {};
    MoveTween tween;
    tween.id = nextId++;
    tween.target.Reset(&target);
    tween.to = to;
    // Negative, infinite and NaN durations become 0, which lands on the target in the first step
    // after the delay.
    tween.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    tween.settings = std::move(settings);
    if (!std::isfinite(tween.settings.delay)) tween.settings.delay = 0.0f;
    tweens.push_back(std::move(tween));
    return TweenHandle(tweens.back().id);
}

bool TweenSystem::IsRunning(std::uint64_t id) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [id](const MoveTween& t) { return t.id == id; });
}

// Leaves the object where the last step put it and drops onComplete without calling it.
void TweenSystem::Cancel(std::uint64_t id) {
    std::erase_if(tweens, [id](const MoveTween& t) { return t.id == id; });
}

void TweenSystem::Cancel(const GameObject& target) {
    std::erase_if(tweens, [&target](const MoveTween& t) { return t.target.Get() == &target; });
}

bool TweenSystem::IsTweening(const GameObject& target) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&target](const MoveTween& t) { return t.target.Get() == &target; });
}

Vector3 TweenSystem::Read(GameObject& object, TweenSpace space) {
    switch (space) {
        case TweenSpace::position:
            return object.GetTransform().Position();
        case TweenSpace::local_position:
            return object.GetTransform().LocalPosition();
        case TweenSpace::anchored_position:
            if (auto* r = object.GetComponent<RectTransform>()) {
                return Vector3(r->AnchoredPosition(), 0.0f);
            }
            // Write falls back the same way, so start and result stay in one space for an object
            // without a RectTransform.
            return object.GetTransform().LocalPosition();
    }
    return {};
}

void TweenSystem::Write(GameObject& object, TweenSpace space, Vector3 value) {
    switch (space) {
        case TweenSpace::position:
            object.GetTransform().SetPosition(value);
            return;
        case TweenSpace::local_position:
            object.GetTransform().SetLocalPosition(value);
            return;
        case TweenSpace::anchored_position:
            if (auto* r = object.GetComponent<RectTransform>()) {
                r->SetAnchoredPosition(Vector2(value));
            } else {
                object.GetTransform().SetLocalPosition(value);
            }
            return;
    }
}

bool TweenSystem::Step(MoveTween& tween, float dt) {
    GameObject* object = tween.target.Get();
    if (object == nullptr) return false;
    tween.elapsed += dt;
    if (tween.elapsed < tween.settings.delay) return true;
    if (!tween.started) {
        tween.started = true;
        tween.from = Read(*object, tween.settings.space);
    }
    const float t = tween.duration > 0.0f
                        ? std::min((tween.elapsed - tween.settings.delay) / tween.duration, 1.0f)
                        : 1.0f;
    const bool done = t >= 1.0f;
    // The end uses exactly 1, whatever the easing curve would return there.
    const float eased = done ? 1.0f : Evaluate(tween.settings.ease, t);
    if (tween.settings.additive) {
        const Vector3 current = Read(*object, tween.settings.space);
        // Adds only the share gained since the last step, on top of the position as it is now. For
        // a displacement of 10, going from 0.3 to 0.5 adds 2; the shares sum to 1.
        Write(*object, tween.settings.space, current + tween.to * (eased - tween.applied));
        tween.applied = eased;
    } else {
        Write(*object, tween.settings.space,
              done ? tween.to : tween.from + (tween.to - tween.from) * eased);
    }
    return !done;
}

void TweenSystem::Animate(float) {
    // Completion callbacks may start new tweens: run them after the pass.
    std::vector<std::function<void()>> completed;
    const float scaled = Time::DeltaTime();
    const float real = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < tweens.size();) {
        MoveTween& tween = tweens[i];
        // Step returns false for a lost object as well as for a finished tween; this keeps the
        // callback from running for an object that is gone.
        const bool living = tween.target.IsLiving();
        if (Step(tween, tween.settings.ignoreTimeScale ? real : scaled)) {
            ++i;
            continue;
        }
        // The callback must be moved out before the erase, which destroys the tween. The index
        // then stays, as the next tween slides into this place.
        if (living && tween.settings.onComplete)
            completed.push_back(std::move(tween.settings.onComplete));
        tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto& f : completed)
        f();
}

}  // namespace engine
