/*
 * Stores a new time scale in the current TimeState.
 */
#include "engine/time/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    TimeState* state = TimeState::Current();
    if (state == nullptr) return;
    // NaN passes both range comparisons, so only isfinite catches it.
    if (!std::isfinite(scale) || scale < 0.0f || scale > 100.0f) {
        Log::Errorf("Time scale must be between 0 and 100; {} was refused", scale);
        return;
    }
    state->timeScale = scale;
}

}  // namespace engine
