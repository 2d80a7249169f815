#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/replay/ReplayRecorder.h"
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

// A control of the interface by its path below the given object, logged when it is missing.
const engine::GameObject* Control(const engine::GameObject* under, const char* path) {
    const engine::Transform* t = under != nullptr ? under->GetTransform().Find(path) : nullptr;
    if (t == nullptr) engine::Log::Errorf("Autoplay: the interface has no \"{}\"", path);
    return t != nullptr ? &t->GetGameObject() : nullptr;
}

// The pause and Continue buttons are tapped with a pointer of their own.
constexpr int tapPointer = 2;

}  // namespace

void MoveRampSlider(float value) {
    // Only a level whose interface has the ramp slider takes a ramp height.
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    if (canvas == nullptr || !canvas->rampHeightSlider) return;
    // What the slider does when moved: it shows the value and hands it to its handler, which
    // saves it and raises the ramp (the editor is closed, so its binding is not wired yet).
    canvas->rampHeightSlider->SetValueWithoutNotify(value);
    canvas->OnRampHeightSliderChange(value);
    // Even a move to the height saved raises the ramp before the level starts: the replay moves
    // it the same.
    engine::Engine::Current().GetSystem<game::ReplayRecorder>().RampMovedBeforeTheRun();
}

Autoplay::Autoplay(const AutoplayInputs& in) : inputs(in) {
    if (inputs.rampHeight >= 0.0f) MoveRampSlider(inputs.rampHeight);
}

bool Autoplay::Step() {
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    game::GameController* controller = game::GameController::instance.Get();
    if (canvas == nullptr || controller == nullptr) return true;
    const long frame = engine::Time::FrameCount() + 1;  // the frame the events land in
    if (frame == lastFrame) return true;
    lastFrame = frame;
    const float now = engine::Time::GameTime();  // the game time that frame begins at
    // Frames of the run itself, less those the pause panel held.
    const long played = frame - heldFrames;
    const engine::GameObject* gas = ObjectOf(canvas->gasButton.Get());
    if (played == gasFrame) Pointer(0, engine::PointerPhase::down, gas);
    if (played == gasFrame + 2) Pointer(0, engine::PointerPhase::up, gas);
    if (played > gasFrame + 2) StepPause(frame, now);
    // The coming frame is held: the run waits for Continue, and so do the fingers.
    const bool held =
        pauseFrame >= 0 && frame > pauseFrame && frame <= pauseFrame + inputs.pauseFor;
    if (held) {
        ++heldFrames;
        return true;
    }
    if (played > gasFrame + 2) StepDismount(now);
    if (controller->gameState() == game::GameState::after_gameplay) {
        if (endFrame < 0) endFrame = played;
        return played < endFrame + 90;
    }
    return true;
}

void Autoplay::StepPause(long frame, float now) {
    if (inputs.pauseAt < 0.0f || inputs.pauseFor < 1) return;
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    if (pauseFrame < 0 && now >= inputs.pauseAt) {
        pauseFrame = frame;
        Pointer(tapPointer, engine::PointerPhase::down, Control(&canvas->GetGameObject(), "Pause"));
    } else if (pauseFrame >= 0 && frame == pauseFrame + 1) {
        Pointer(tapPointer, engine::PointerPhase::up, Control(&canvas->GetGameObject(), "Pause"));
    }
    // The panel takes the Continue press in the last held frame and lets go in the next.
    const engine::GameObject* menu = canvas->menuGroup.Get();
    if (pauseFrame >= 0 && frame == pauseFrame + inputs.pauseFor) {
        Pointer(tapPointer, engine::PointerPhase::down, Control(menu, "Panel/Continue"));
    } else if (pauseFrame >= 0 && frame == pauseFrame + inputs.pauseFor + 1) {
        Pointer(tapPointer, engine::PointerPhase::up, Control(menu, "Panel/Continue"));
    }
}

void Autoplay::StepDismount(float now) {
    if (inputs.dismountAt < 0.0f) return;
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    const game::DismountArrow* arrow = game::GameController::instance->dismountArrow.Get();
    const float hold = arrow != nullptr ? arrow->SwingSecondsTo(inputs.dismountProgress) : 0.0f;
    const engine::GameObject* button = canvas->dismountButton.Get();
    const bool shown = button != nullptr && button->ActiveInHierarchy();
    // Once the run is over the end screen lies where the control was: a press there would land
    // on its buttons (and could restart the level).
    const bool playing = game::GameController::instance->gameState() == game::GameState::gameplay;
    if (!pressed && shown && playing && now >= inputs.dismountAt - hold) {
        Pointer(1, engine::PointerPhase::down, button);
        pressed = true;
    } else if (pressed && !released && now >= inputs.dismountAt) {
        Pointer(1, engine::PointerPhase::up, button);
        released = true;
    }
}

}  // namespace app
