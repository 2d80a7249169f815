/*
 * Drives a save button from the state of the shared clip saver. Nothing is cached here: enabling,
 * each update and a tap all end in Show, which reads the saver again and sets the bar, its fill
 * and the caption from it.
 */
#include "game/ui/ClipSaveButton.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "game/replay/IClipSaver.h"

namespace game {

void ClipSaveButton::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("caption", &ClipSaveButton::caption)
        .Field("progressFill", &ClipSaveButton::progressFill)
        .Field("progressBar", &ClipSaveButton::progressBar)
        .Field("barWidth", &ClipSaveButton::barWidth)
        .Message("SaveClipClick", &ClipSaveButton::SaveClipClick);
}

// Without a saver the button switches its own object off.
void ClipSaveButton::OnEnable() {
    if (IClipSaver::Get() == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    Show();
}

void ClipSaveButton::Update() {
    Show();
}

void ClipSaveButton::SaveClipClick() {
    IClipSaver* saver = IClipSaver::Get();
    // A tap during a save is ignored, while one after a saved or failed clip starts another. The
    // Show that follows updates the caption without waiting for the next Update.
    if (saver != nullptr && saver->GetState() != IClipSaver::State::saving) saver->SaveClip();
    Show();
}

void ClipSaveButton::Show() {
    const IClipSaver* saver = IClipSaver::Get();
    if (saver == nullptr) return;
    const IClipSaver::State state = saver->GetState();
    if (engine::GameObject* bar = progressBar.Get()) {
        bar->SetActive(state == IClipSaver::State::saving);
    }
    if (engine::RectTransform* fill = progressFill.Get()) {
        // A progress that is NaN or infinite counts as 0, and the rest is held to 0..1, so the
        // fill never outgrows the bar: 0.4 of a barWidth of 120 is 48.
        const float p = std::isfinite(saver->Progress()) ? saver->Progress() : 0.0f;
        fill->SetSizeWithCurrentAnchors(0, barWidth * std::fmin(std::fmax(p, 0.0f), 1.0f));
    }
    if (engine::Text* text = caption.Get()) {
        switch (state) {
            case IClipSaver::State::idle:
                text->text = "CLIP";
                break;
            case IClipSaver::State::saving:
                // Rounded to a whole percent: 0.426 reads "43%".
                text->text = fmt::format("{:.0f}%", saver->Progress() * 100.0f);
                break;
            case IClipSaver::State::saved:
                text->text = "SAVED";
                break;
            case IClipSaver::State::failed:
                text->text = "FAILED";
                break;
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ClipSaveButton, "ClipSaveButton")
