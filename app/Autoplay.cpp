#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/ui/CustomButton.h"
#include "game/ui/InGameCanvas.h"

namespace app {
namespace {

// A pointer at the centre of a control's rectangle, applied at the start of the coming frame.
void Pointer(int id, engine::PointerPhase phase, const engine::GameObject* control) {
    if (control == nullptr) return;
    const auto* rect = control->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    engine::Engine::Current().GetSystem<engine::InputSystem>().Queue(
        engine::InputEvent::Pointer(id, phase, rect->ScreenRect().Center()));
}

const engine::GameObject* ObjectOf(const game::CustomButton* button) {
    return button != nullptr ? &button->GetGameObject() : nullptr;
}

}  // namespace

Autoplay::Autoplay(const AutoplayInputs& in) : inputs(in) {
    // Only a level whose interface has the ramp slider takes a ramp height.
    const game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    if (inputs.rampHeight < 0.0f || canvas == nullptr || !canvas->rampHeightSlider) return;
    engine::Preferences::SetFloat(game::PrefKeys::rampHeight, inputs.rampHeight);
    engine::Preferences::Save();
}

bool Autoplay::Step() {
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    game::GameController* controller = game::GameController::instance.Get();
    if (canvas == nullptr || controller == nullptr) return true;
    const long frame = engine::Time::FrameCount() + 1;  // the frame the events land in
    const float now = engine::Time::GameTime();         // the game time that frame begins at
    const engine::GameObject* gas = ObjectOf(canvas->gasButton.Get());
    if (frame == gasFrame) Pointer(0, engine::PointerPhase::down, gas);
    if (frame == gasFrame + 2) Pointer(0, engine::PointerPhase::up, gas);
    if (inputs.dismountAt >= 0.0f && frame > gasFrame + 2) {
        const game::DismountArrow* arrow = controller->dismountArrow.Get();
        const float hold = arrow != nullptr ? arrow->SwingSecondsTo(inputs.dismountProgress) : 0.0f;
        const engine::GameObject* button = canvas->dismountButton.Get();
        const bool shown = button != nullptr && button->ActiveInHierarchy();
        // Once the run is over the end screen lies where the control was: a press there would
        // land on its buttons (and could restart the level).
        const bool playing = controller->gameState() == game::GameState::gameplay;
        if (!pressed && shown && playing && now >= inputs.dismountAt - hold) {
            Pointer(1, engine::PointerPhase::down, button);
            pressed = true;
        } else if (pressed && !released && now >= inputs.dismountAt) {
            Pointer(1, engine::PointerPhase::up, button);
            released = true;
        }
    }
    if (controller->gameState() == game::GameState::after_gameplay) {
        if (endFrame < 0) endFrame = frame;
        return frame < endFrame + 90;
    }
    return true;
}

}  // namespace app
