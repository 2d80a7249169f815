#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The replay screen over a level: the results' "Replay" plays the run just finished again from
// its start through the game's follow camera, with pause and play, the seven speeds, a timeline
// whose scrubber takes it to any moment (a mark on it at each fracture), "Save clip", and the
// way back to the results. While the screen is open the results and the level's own controls
// are hidden; they come back as they were. A move to a far moment shows its progress.
class ReplayScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> screenRoot;  // shown while the replay plays
    engine::Ref<engine::GameObject> openButton;  // the results' "Replay"
    // Hidden while the screen is open (the results, the pause button, the money).
    std::vector<engine::Ref<engine::GameObject>> hiddenWhileOpen;
    engine::Ref<engine::Slider> timeline;
    // Marks along the timeline's track at the fractures' moments; those left over are hidden.
    std::vector<engine::Ref<engine::RectTransform>> fractureMarks;
    engine::Ref<engine::GameObject> playIcon;              // shown while paused
    engine::Ref<engine::GameObject> pauseIcon;             // shown while playing
    std::vector<engine::Ref<engine::Image>> speedButtons;  // slowest first
    engine::Color speedColor = engine::Color(0.11f, 0.2f, 0.34f, 1.0f);
    engine::Color chosenSpeedColor = engine::Color(1.0f, 0.72f, 0.01f, 1.0f);
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> seekGroup;  // shown while a move to a moment is under way
    engine::Ref<engine::RectTransform> seekFill;
    engine::Ref<engine::Text> seekText;
    float seekBarWidth = 300.0f;
    // Captions in the player's language.
    engine::Ref<engine::Text> openCaption;
    engine::Ref<engine::Text> backCaption;
    engine::Ref<engine::Text> titleText;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void Update() override;

    bool IsOpen() const { return open; }

    // The buttons' messages.
    void OpenReplay();
    void BackToResults();
    void TogglePause();
    void SetSpeed(int index);
    void Speed0() { SetSpeed(0); }
    void Speed1() { SetSpeed(1); }
    void Speed2() { SetSpeed(2); }
    void Speed3() { SetSpeed(3); }
    void Speed4() { SetSpeed(4); }
    void Speed5() { SetSpeed(5); }
    void Speed6() { SetSpeed(6); }
    // The timeline's scrubber moved to a share of the run.
    void Scrub(float value);

private:
    void Show();
    void PlaceFractureMarks();

    bool open = false;
    std::vector<bool> shownBefore;  // of hiddenWhileOpen, as they were when the screen opened
};

}  // namespace game
