#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// The results panel's "Save clip": a tap has the clip saver film the run's crash, a bar fills as
// the clip is encoded and the caption says when it is saved. Hidden where no clip saver is.
class ClipSaveButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::RectTransform> progressFill;  // stretched from the left with the progress
    engine::Ref<engine::GameObject> progressBar;      // shown while a clip is saved
    float barWidth = 120.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnEnable() override;
    void Update() override;
    // The button's message.
    void SaveClipClick();

private:
    void Show();
};

}  // namespace game
