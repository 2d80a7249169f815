#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/math/Types.h"

namespace engine {

// Which position a move tween drives.
enum class TweenSpace {
    position,           // the world position (screen pixels for interface elements)
    local_position,     // the position relative to the parent
    anchored_position,  // an interface element's anchored position (x and y only)
};

struct MoveTweenSettings {
    Ease ease = Ease::linear;
    // Runs in real time, whatever the game's time scale.
    bool ignoreTimeScale = false;
    // The target is a displacement added over the tween on top of whatever else moves the object
    // (a drag, another tween); otherwise the object goes from where it is to the target.
    bool additive = false;
    TweenSpace space = TweenSpace::position;
    float delay = 0.0f;
    std::function<void()> onComplete;
};

// A running tween; reads as not running once it ended or was cancelled.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t tweenId) : id(tweenId) {}
    std::uint64_t Id() const { return id; }
    bool IsRunning() const;
    void Cancel() const;
    explicit operator bool() const { return id != 0; }

private:
    std::uint64_t id = 0;
};

// Moves objects over time with easing. Tweens advance once a frame, after the frame's routines and
// before the late hooks; the last step lands exactly on the target (non-additive) or has added
// exactly the whole displacement (additive). A tween whose object is destroyed ends silently.
class TweenSystem : public EngineSystem {
public:
    static TweenSystem& Current();

    TweenHandle Move(GameObject& target, Vector3 to, float duration,
                     MoveTweenSettings settings = {});
    bool IsRunning(std::uint64_t id) const;
    void Cancel(std::uint64_t id);
    // Cancels every tween on the object.
    void Cancel(const GameObject& target);
    bool IsTweening(const GameObject& target) const;
    int Count() const { return static_cast<int>(tweens.size()); }

    void Animate(float dt) override;

private:
    struct MoveTween {
        std::uint64_t id = 0;
        Ref<GameObject> target;
        Vector3 to{0.0f};
        Vector3 from{0.0f};
        float duration = 0.0f;
        float elapsed = 0.0f;
        float applied = 0.0f;  // the eased fraction an additive tween has added so far
        bool started = false;
        MoveTweenSettings settings;
    };
    static Vector3 Read(GameObject& object, TweenSpace space);
    static void Write(GameObject& object, TweenSpace space, Vector3 value);
    // False once the tween has ended.
    static bool Step(MoveTween& tween, float dt);

    std::vector<MoveTween> tweens;
    std::uint64_t nextId = 1;
};

// The usual entry point: Tween::Move(object, to, seconds, {.ease = Ease::out_back}).
namespace Tween {
inline TweenHandle Move(GameObject& target, Vector3 to, float duration,
                        MoveTweenSettings settings = {}) {
    return TweenSystem::Current().Move(target, to, duration, std::move(settings));
}
}  // namespace Tween

}  // namespace engine
