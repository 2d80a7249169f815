/*
 * Start puts the question to the player and launches the fade routine, then Update and FadeLoop
 * run side by side, one per frame and one on real time. The dialog's callbacks write answer, which
 * the next ShowStatus call displays. Report reads the same counters that these paths raise.
 */
#include "app/samples/InterfaceShowcase.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/time/Time.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/UIFader.h"

namespace game {

void InterfaceShowcase::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("holdButton", &InterfaceShowcase::holdButton)
        .Field("holdMeter", &InterfaceShowcase::holdMeter)
        .Field("fadingGroup", &InterfaceShowcase::fadingGroup)
        .Field("statusText", &InterfaceShowcase::statusText)
        .Field("fadeEvery", &InterfaceShowcase::fadeEvery)
        .Field("holdTime", &InterfaceShowcase::holdTime);
}

void InterfaceShowcase::Start() {
    if (DialogWindow* dialog = DialogWindow::instance.Get()) {
        // Both callbacks capture this and write to the component directly, so it must still exist
        // when a button is pressed.
        dialog->ShowWindow("Ready to crash?",
                           {{"Yes", dialog->defaultYesColor, [this] { answer = "yes"; }},
                            {"No", dialog->defaultNoColor, [this] { answer = "no"; }}});
    }
    StartRoutine(FadeLoop());
    ShowStatus();
}

void InterfaceShowcase::Update() {
    const bool held =
        holdButton && holdButton->customButtonPressureState == CustomButtonPressureState::pressed;
    if (held) ++heldFrames;
    if (engine::Image* meter = holdMeter.Get()) {
        // The meter drains at the rate it fills. With holdTime 2 and a 0.02 s frame, step is 0.01,
        // so 100 held frames add a full 1.0. The 0.01 floor keeps a zero holdTime from dividing by
        // zero.
        const float step = engine::Time::UnscaledDeltaTime() / std::max(holdTime, 0.01f);
        meter->SetFillAmount(meter->FillAmount() + (held ? step : -step));
    }
    ShowStatus();
}

engine::Routine InterfaceShowcase::FadeLoop() {
    bool shown = true;
    for (;;) {
        co_await engine::WaitRealSeconds{fadeEvery};
        engine::GameObject* group = fadingGroup.Get();
        // The group is looked up again after each wait because it may have been destroyed
        // meanwhile; the routine then ends for good.
        if (group == nullptr) co_return;
        shown = !shown;
        FadeAlpha(shown, group, *group, UIFader::standartFadeInTime, UIFader::standartFadeOutTime,
                  {});
        ++fades;
    }
}

void InterfaceShowcase::ShowStatus() {
    if (engine::Text* status = statusText.Get()) {
        status->text = "Answer: " + (answer.empty() ? std::string("-") : answer) +
                       "   Held: " + std::to_string(heldFrames) + " frames";
    }
}

void InterfaceShowcase::Report(nlohmann::json& summary) const {
    summary["answer"] = answer;
    summary["heldFrames"] = heldFrames;
    summary["fades"] = fades;
    const DialogWindow* dialog = DialogWindow::instance.Get();
    summary["dialogShown"] = dialog && dialog->canvasRoot && dialog->canvasRoot->ActiveSelf();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::InterfaceShowcase, "InterfaceShowcase")
