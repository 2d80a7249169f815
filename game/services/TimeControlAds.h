#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

// Spaces the interstitials shown when a level is restarted or left: after each request it
// refuses further ones for TimeShow seconds of real time, whether or not one was shown.
class TimeControlAds : public engine::Behaviour {
public:
    static inline engine::Ref<TimeControlAds> instance;

    float TimeShow = 30.0f;
    bool Block = false;
    // Content fields that nothing reads.
    bool isShowAds = true;
    float countime = 0.0f;
    bool BlockedByFull = false;

    void Awake() override;
    void Start() override;

    // A timed interstitial.
    void ShowAds();
    // Starts the spacing without showing anything.
    void DelayAds();

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    engine::Routine Spacing(float seconds);
    engine::RoutineHandle spacing;
};

}  // namespace game
