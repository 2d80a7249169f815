#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Routine.h"
#include "game/core/SinglentonBehaviour.h"

namespace game {

enum class SlowmotionType : std::int32_t { constant = 0, eventControlled = 1 };
enum class SlowmotionState : std::int32_t {
    none = 0,
    transitionIn = 1,
    duration = 2,
    transitionOut = 3
};

// The short slow-motion moments of a run (the dismount, a dart hit, a ring, a crash): the time
// scale ramps down to a target, holds there and ramps back to where it was. Every duration is
// real time, so a 2 s hold at 0.1 passes only 0.2 s of game time. One runs at a time; a request
// made meanwhile is refused. The pause menu holds it with the game clock.
class SlowmotionManager : public SinglentonBehaviour<SlowmotionManager> {
public:
    struct SlowmotionParams {
        float targetTimeScaleValue = 0.1f;
        float transitionInDuration = 0.25f;    // real seconds down to the target
        float transitionOutDuration = 0.25f;   // real seconds back to the starting scale
        float targetTimeScaleDuration = 1.0f;  // real seconds of hold without an event controller
        // When set, the hold lasts until it returns true (asked once a frame).
        std::function<bool()> eventController;

        SlowmotionParams() = default;
        // Note the order: target, ramp-in, hold, ramp-out.
        SlowmotionParams(float tts, float tid, float d, float tod,
                         std::function<bool()> ec = nullptr);
        SlowmotionType type() const {
            return eventController ? SlowmotionType::eventControlled : SlowmotionType::constant;
        }
    };

    SlowmotionState state = SlowmotionState::none;
    SlowmotionParams savedParams;
    bool isRunningSlowmotion = false;

    void CreateSlowmotion(SlowmotionParams slowmotionParams);
    // Aborts a running slow motion: the time scale snaps to 1 and no sound plays.
    void StopSlowmotion();

    // Also sees that a running slow motion ends with its scene.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Slowmotion();
    engine::RoutineHandle slowmotionRoutine;
};

using SlowmotionParams = SlowmotionManager::SlowmotionParams;

}  // namespace game
