#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// The distance the thrown rider has made so far, read at a glance during the flight: "12.3 m" on
// its text. It sits in the controls shown during the run, so it comes and goes with them; the
// level's run feedback writes the distance every frame.
class DistanceReadout : public engine::Behaviour {
public:
    // The level's readout, set on creation.
    static inline engine::Ref<DistanceReadout> instance;

    engine::Ref<engine::Text> valueText;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;

    // Metres from the barrier, one decimal; a value that is not a finite distance shows 0.
    void ShowDistance(float metres);
    float ShownDistance() const { return shown; }

private:
    float shown = -1.0f;  // what the text says, so an unchanged distance is not written again
};

}  // namespace game
