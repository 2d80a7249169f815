#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState* State() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->GetTime() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    TimeState* s = State();
    if (s == nullptr) return 0.0f;
    return s->inFixedStep ? TimeState::fixedDelta : s->deltaTime;
}
float Time::UnscaledDeltaTime() {
    TimeState* s = State();
    return s ? s->unscaledDeltaTime : 0.0f;
}
float Time::GameTime() {
    TimeState* s = State();
    if (s == nullptr) return 0.0f;
    return static_cast<float>(s->inFixedStep ? s->fixedTime : s->gameTime);
}
float Time::RealTime() {
    TimeState* s = State();
    return s ? static_cast<float>(s->realTime) : 0.0f;
}
float Time::FixedDeltaTime() { return TimeState::fixedDelta; }
float Time::FixedTime() {
    TimeState* s = State();
    return s ? static_cast<float>(s->fixedTime) : 0.0f;
}
float Time::TimeScale() {
    TimeState* s = State();
    return s ? s->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    TimeState* s = State();
    if (s == nullptr) return;
    if (!(scale >= 0.0f) || scale > 100.0f) return;  // also refuses NaN
    s->timeScale = scale;
}
long Time::FrameCount() {
    TimeState* s = State();
    return s ? s->frameCount : 0;
}
bool Time::InFixedStep() {
    TimeState* s = State();
    return s && s->inFixedStep;
}

}  // namespace engine
