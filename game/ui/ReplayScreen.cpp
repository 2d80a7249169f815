/*
 * Drives the replay player from the screen's buttons and timeline, and draws the player's state
 * back onto them. OpenReplay, BackToResults and the other button messages change the player; Show
 * then reads everything afresh from it, so the widgets hold no state of their own. While open,
 * Update steps the player once a frame, pauses it at the end and calls Show. The open flag guards
 * all of this: the controls do nothing until OpenReplay has succeeded, and closing works only once
 * per opening.
 */
#include "game/ui/ReplayScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/input/Input.h"
#include "game/replay/IReplayPlayer.h"
#include "game/ui/Localization.h"

namespace game {

namespace {

// The Russian word for a key in the font with Cyrillic letters; the English one stays as the
// content has it.
void Localize(const engine::Ref<engine::Text>& text, const char* key) {
    if (text && Localization::IsRussian()) Localization::SetRussianText(*text, key);
}

// "1:05.3": minutes, seconds and tenths of recorded frames at 60 a second.
std::string Clock(long frames) {
    // Multiplying before dividing keeps the tenths: 3918 frames give 653 tenths, shown as
    // "1:05.3". Negative counts read as zero.
    const long tenths = std::max(0L, frames) * 10 / 60;
    return fmt::format("{}:{:02}.{}", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

}  // namespace

void ReplayScreen::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("screenRoot", &ReplayScreen::screenRoot)
        .Field("openButton", &ReplayScreen::openButton)
        .Field("hiddenWhileOpen", &ReplayScreen::hiddenWhileOpen)
        .Field("timeline", &ReplayScreen::timeline)
        .Field("fractureMarks", &ReplayScreen::fractureMarks)
        .Field("playIcon", &ReplayScreen::playIcon)
        .Field("pauseIcon", &ReplayScreen::pauseIcon)
        .Field("speedButtons", &ReplayScreen::speedButtons)
        .Field("speedColor", &ReplayScreen::speedColor)
        .Field("chosenSpeedColor", &ReplayScreen::chosenSpeedColor)
        .Field("timeText", &ReplayScreen::timeText)
        .Field("seekGroup", &ReplayScreen::seekGroup)
        .Field("seekFill", &ReplayScreen::seekFill)
        .Field("seekText", &ReplayScreen::seekText)
        .Field("seekBarWidth", &ReplayScreen::seekBarWidth)
        .Field("openCaption", &ReplayScreen::openCaption)
        .Field("backCaption", &ReplayScreen::backCaption)
        .Field("titleText", &ReplayScreen::titleText)
        .Message("OpenReplay", &ReplayScreen::OpenReplay)
        .Message("BackToResults", &ReplayScreen::BackToResults)
        .Message("TogglePause", &ReplayScreen::TogglePause)
        .Message("Speed0", &ReplayScreen::Speed0)
        .Message("Speed1", &ReplayScreen::Speed1)
        .Message("Speed2", &ReplayScreen::Speed2)
        .Message("Speed3", &ReplayScreen::Speed3)
        .Message("Speed4", &ReplayScreen::Speed4)
        .Message("Speed5", &ReplayScreen::Speed5)
        .Message("Speed6", &ReplayScreen::Speed6)
        .Message("Scrub", &ReplayScreen::Scrub);
}

void ReplayScreen::Start() {
    // Without a player the results have no "Replay": a button there would lead nowhere.
    if (engine::GameObject* button = openButton.Get()) {
        button->SetActive(IReplayPlayer::Get() != nullptr);
    }
    if (engine::GameObject* root = screenRoot.Get()) root->SetActive(false);
    Localize(openCaption, "ReplayButton");
    Localize(backCaption, "ReplayBack");
    Localize(titleText, "ReplayTitle");
}

void ReplayScreen::OpenReplay() {
    IReplayPlayer* player = IReplayPlayer::Get();
    // The player's Open comes last in the test, so it is not called while the screen is already
    // open, and a refusal leaves the screen and the results untouched.
    if (open || player == nullptr || !player->Open()) return;
    // Set before the calls below, since Show returns at once while the screen is closed.
    open = true;
    shownBefore.clear();
    for (const auto& hidden : hiddenWhileOpen) {
        engine::GameObject* object = hidden.Get();
        // An empty reference still gets an entry, so that positions in shownBefore match those in
        // hiddenWhileOpen when BackToResults restores them.
        shownBefore.push_back(object != nullptr && object->ActiveSelf());
        if (object != nullptr) object->SetActive(false);
    }
    if (engine::GameObject* root = screenRoot.Get()) root->SetActive(true);
    PlaceFractureMarks();
    Show();
}

void ReplayScreen::BackToResults() {
    if (!open) return;
    open = false;
    // The player may already be gone when Update calls this; the screen is still hidden and the
    // results restored.
    if (IReplayPlayer* player = IReplayPlayer::Get()) player->Close();
    if (engine::GameObject* root = screenRoot.Get()) root->SetActive(false);
    for (std::size_t i = 0; i < hiddenWhileOpen.size() && i < shownBefore.size(); ++i) {
        if (engine::GameObject* object = hiddenWhileOpen[i].Get())
            object->SetActive(shownBefore[i]);
    }
}

void ReplayScreen::TogglePause() {
    IReplayPlayer* player = IReplayPlayer::Get();
    if (!open || player == nullptr) return;
    // Play at the end starts the run again from its start.
    if (player->Paused() && !player->Seeking() && player->Position() >= player->Length()) {
        // Without this move, unpausing at the end would last only until the next Update, which
        // pauses a run standing at its last frame.
        player->SeekTo(0);
    }
    // The state is read again here, after the possible seek.
    player->SetPaused(!player->Paused());
    Show();
}

void ReplayScreen::SetSpeed(int index) {
    IReplayPlayer* player = IReplayPlayer::Get();
    if (!open || player == nullptr) return;
    player->SetSpeed(index);
    Show();
}

void ReplayScreen::Scrub(float value) {
    IReplayPlayer* player = IReplayPlayer::Get();
    // A NaN would pass through the clamp and has no meaningful rounding, so it is dropped here.
    if (!open || player == nullptr || !std::isfinite(value)) return;
    const float share = std::clamp(value, 0.0f, 1.0f);
    // A share of 0.25 in a run of 3600 frames seeks to frame 900.
    player->SeekTo(std::lround(share * static_cast<float>(player->Length())));
    Show();
}

void ReplayScreen::Update() {
    if (!open) return;
    IReplayPlayer* player = IReplayPlayer::Get();
    // The replay ended under the screen (its level went): nothing left to show.
    if (player == nullptr || !player->IsOpen()) {
        BackToResults();
        return;
    }
    if (engine::Input::GetBackKeyDown()) {
        engine::Input::TakeBackKey();
        BackToResults();
        // The player has just been closed, so the step and the redraw below are skipped.
        return;
    }
    // The step comes before the end check and Show, so both read the position it leaves. The end
    // check waits while a seek is under way: a seek back from the end may still report the old
    // position, and must not pause the run for it.
    player->Frame();
    // A run played to its end stands at its last frame, paused, for another look.
    if (!player->Seeking() && player->Position() >= player->Length()) player->SetPaused(true);
    Show();
}

void ReplayScreen::PlaceFractureMarks() {
    const IReplayPlayer* player = IReplayPlayer::Get();
    // Gives the reference below an empty list to bind to when there is no player; all the marks
    // are then hidden.
    const std::vector<long> none;
    const std::vector<long>& frames = player != nullptr ? player->FractureFrames() : none;
    // At least 1, so that a run of no frames does not divide by zero.
    const float length = player != nullptr ? static_cast<float>(std::max(1L, player->Length())) : 1;
    for (std::size_t i = 0; i < fractureMarks.size(); ++i) {
        engine::RectTransform* mark = fractureMarks[i].Get();
        if (mark == nullptr) continue;
        // Marks are paired with fractures by position. With 5 marks and 3 fractures the last two
        // marks are hidden; with more fractures than marks, the later fractures get none.
        const bool shown = i < frames.size();
        mark->GetGameObject().SetActive(shown);
        if (!shown) continue;
        // A fracture at frame 900 of 3600 sits at 0.25. Both anchors take that share and the
        // offset is zero, so the place does not depend on the track's width in pixels.
        const float x = std::clamp(static_cast<float>(frames[i]) / length, 0.0f, 1.0f);
        mark->SetAnchors({x, 0.5f}, {x, 0.5f});
        mark->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void ReplayScreen::Show() {
    const IReplayPlayer* player = IReplayPlayer::Get();
    if (!open || player == nullptr) return;
    const bool seeking = player->Seeking();
    // During a seek the timeline and clock show where the run is going, so the scrubber stays
    // where the player put it instead of jumping back to the old position.
    const long shown = seeking ? player->SeekTarget() : player->Position();
    const long length = std::max(1L, player->Length());
    if (engine::Slider* slider = timeline.Get()) {
        // Set without notifying, because a reported change would come back through Scrub and ask
        // for a new seek at each redraw.
        slider->SetValueWithoutNotify(static_cast<float>(shown) / static_cast<float>(length));
    }
    if (engine::Text* text = timeText.Get()) {
        text->text = Clock(shown) + " / " + Clock(player->Length());
    }
    const bool paused = player->Paused();
    if (engine::GameObject* icon = playIcon.Get()) icon->SetActive(paused);
    if (engine::GameObject* icon = pauseIcon.Get()) icon->SetActive(!paused);
    for (std::size_t i = 0; i < speedButtons.size(); ++i) {
        if (engine::Image* image = speedButtons[i].Get()) {
            // A button's place in the list is its speed index, the same number SetSpeed passes to
            // the player.
            image->color =
                static_cast<int>(i) == player->SpeedIndex() ? chosenSpeedColor : speedColor;
        }
    }
    if (engine::GameObject* group = seekGroup.Get()) group->SetActive(seeking);
    if (seeking) {
        const float progress = std::clamp(player->SeekProgress(), 0.0f, 1.0f);
        if (engine::RectTransform* fill = seekFill.Get()) {
            // Progress of 0.4 on a bar 300 wide gives a fill of 120.
            fill->SetSizeWithCurrentAnchors(0, seekBarWidth * progress);
        }
        if (engine::Text* text = seekText.Get()) {
            if (Localization::IsRussian()) {
                Localization::SetRussianText(*text, "ReplaySeeking");
            } else {
                text->text = Localization::english().GetWord("ReplaySeeking");
            }
            // The word was set afresh just above, so the percentage joins the bare word; otherwise
            // a new one would be added to the text at each redraw.
            text->text = fmt::format("{} {:.0f}%", text->text, progress * 100.0f);
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ReplayScreen, "ReplayScreen")
