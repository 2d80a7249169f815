#include "game/services/SlowmotionManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "game/services/ISlowmotionSounds.h"

namespace game {
namespace {

constexpr float whooshVolume = 0.15f;
constexpr float whooshPitch = 1.2f;

// Real time in double precision (a hold of the largest float must not overflow), counted only
// while the game clock runs: a paused game holds its slow motion where it was.
double Now() {
    return engine::Time::PlayTime();
}

float Progress(double start, float duration) {
    return static_cast<float>((Now() - start) / static_cast<double>(duration));
}

}  // namespace

SlowmotionManager::SlowmotionParams::SlowmotionParams(float tts, float tid, float d, float tod,
                                                      std::function<bool()> ec)
    : targetTimeScaleValue(tts),
      transitionInDuration(tid),
      transitionOutDuration(tod),
      targetTimeScaleDuration(d),
      eventController(std::move(ec)) {}

void SlowmotionManager::CreateSlowmotion(SlowmotionParams slowmotionParams) {
    savedParams = std::move(slowmotionParams);
    if (state != SlowmotionState::none || slowmotionRoutine.IsRunning()) {
        engine::Log::Warning("Can't start new slowmotion before completing previous!");
        return;
    }
    slowmotionRoutine = StartRoutine(Slowmotion());
}

namespace {

// A slow motion ends with the scene that asked for it: the menu's held crash would otherwise
// still be running in the level entered from it, and refuse the level's own first one.
class SlowmotionSceneChange : public engine::EngineSystem {
public:
    void SceneEnding() override {
        if (SlowmotionManager* manager = SlowmotionManager::InstanceIfExist())
            manager->StopSlowmotion();
    }
};

}  // namespace

void SlowmotionManager::Awake() {
    SinglentonBehaviour::Awake();
    engine::Engine::Current().GetSystem<SlowmotionSceneChange>();
}

void SlowmotionManager::StopSlowmotion() {
    // The handle is cleared when the routine ends by itself; one still set was cut short.
    if (!slowmotionRoutine) return;
    StopRoutine(slowmotionRoutine);
    slowmotionRoutine = {};
    state = SlowmotionState::none;
    engine::Time::SetTimeScale(1.0f);
}

// A manager switched off or destroyed mid-way would leave the game slowed down for good and
// refuse every later request: it ends the slow motion the way a scene change does.
void SlowmotionManager::OnDisable() {
    StopSlowmotion();
}

void SlowmotionManager::OnDestroy() {
    SinglentonBehaviour<SlowmotionManager>::OnDestroy();
    StopSlowmotion();
}

engine::Routine SlowmotionManager::Slowmotion() {
    // A copy: a refused request replaces savedParams while this one runs.
    const SlowmotionParams p = savedParams;
    isRunningSlowmotion = true;
    const float startScale = engine::Time::TimeScale();
    double t = Now();
    state = SlowmotionState::transitionIn;
    ISlowmotionSounds::Get().PlaySoundOnce("SlowmotionIn", whooshVolume, whooshPitch, 0.0f);
    while (Now() < t + p.transitionInDuration) {
        engine::Time::SetTimeScale(engine::Mathf::Lerp(startScale, p.targetTimeScaleValue,
                                                       Progress(t, p.transitionInDuration)));
        co_await engine::WaitFrame{};
    }

    engine::Time::SetTimeScale(p.targetTimeScaleValue);
    state = SlowmotionState::duration;
    t = Now();
    if (p.eventController) {
        while (!p.eventController())
            co_await engine::WaitFrame{};
    } else {
        while (Now() < t + p.targetTimeScaleDuration)
            co_await engine::WaitFrame{};
    }

    state = SlowmotionState::transitionOut;
    ISlowmotionSounds::Get().PlaySoundOnce("SlowmotionOut", whooshVolume, whooshPitch, 0.0f);
    t = Now();
    while (Now() < t + p.transitionOutDuration) {
        engine::Time::SetTimeScale(engine::Mathf::Lerp(p.targetTimeScaleValue, startScale,
                                                       Progress(t, p.transitionOutDuration)));
        co_await engine::WaitFrame{};
    }

    engine::Time::SetTimeScale(startScale);
    state = SlowmotionState::none;
    slowmotionRoutine = {};
    isRunningSlowmotion = false;
}

WRECKWAY_REGISTER_COMPONENT(SlowmotionManager)

}  // namespace game
