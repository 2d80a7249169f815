#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CustomButton.h"

namespace game {

// The interface testbed's director: asks a two-button question through the dialog window, keeps a
// group fading out and in, and polls a held button every frame, filling a meter while it is held.
// Reports the answer, the frames the button was held and the fades, so a headless run checks the
// interface end to end.
class InterfaceShowcase : public engine::Behaviour, public engine::SceneReporter {
public:
    engine::Ref<CustomButton> holdButton;
    engine::Ref<engine::Image> holdMeter;
    engine::Ref<engine::GameObject> fadingGroup;
    engine::Ref<engine::Text> statusText;
    // Seconds of real time between two fades of the group.
    float fadeEvery = 1.0f;
    // Seconds of holding that fill the meter.
    float holdTime = 1.0f;

    std::string answer;
    int heldFrames = 0;
    int fades = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void Update() override;
    void Report(nlohmann::json& summary) const override;

private:
    engine::Routine FadeLoop();
    void ShowStatus();
};

}  // namespace game
