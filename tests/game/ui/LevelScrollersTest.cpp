// The interface strips of level buttons, driven by pointer drags as a player would drag them: the
// interface scroller's settle and scaling, and the level scroll view's snap, opening and coasting.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/PrefKeys.h"
#include "game/ui/InGameTestKit.h"
#include "game/ui/ScrollButton.h"
#include "game/ui/ScrollSanp.h"
#include "game/ui/ScrollUIController.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using engine::Vector2;
namespace keys = game::PrefKeys;

// Pointer input through the input system, as the window game feeds it.
struct PointerKit {
    explicit PointerKit(engine::Engine& e) : input(e.GetSystem<engine::InputSystem>()) {}
    void Send(engine::PointerPhase phase, Vector2 at) {
        input.Queue(engine::InputEvent::Pointer(0, phase, at));
    }
    engine::InputSystem& input;
};

// A frame 1200 x 200 centred on a 1280 x 720 screen; the strip hangs from its centre with six
// buttons 100 units apart, the first on the centre.
struct ScrollUIControllerTest : uitest::UiFixture {
    ScrollUIControllerTest() {
        engine::GameObject* frame = Element("Frame", {40, 260}, {1200, 200});
        strip = Element("Strip", {600, 100}, {0, 0}, frame, false);
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* b = Element("Level", {100.0f * i - 40, -40}, {80, 80}, strip);
            buttons.push_back(b->AddComponent<game::ScrollButton>());
        }
        scroller = Element("Scroller", {-600, -100}, {1200, 200}, strip, false)
                       ->AddComponent<game::ScrollUIController>();
        for (game::ScrollButton* b : buttons)
            scroller->buttons.emplace_back(b);
        scroller->scrollZone = {1200, 200};
        scroller->scaleModifier = 1.0f;
        scroller->selectedButtonMinDst = 40.0f;
        scroller->scaleChangeDst = 300.0f;
        scroller->buttonSize = {80, 80};
        Frames(1);
    }
    // Presses on the centre, moves the pointer by dx in ten frames, lets go and waits the settle.
    void Drag(float dx) {
        const Vector2 from{640, 360};
        pointer.Send(engine::PointerPhase::down, from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            pointer.Send(engine::PointerPhase::move, from + Vector2(dx * i / 10.0f, 0));
            Frames(1);
        }
        pointer.Send(engine::PointerPhase::up, from + Vector2(dx, 0));
        Frames(1);
        RunFor(1.0f);
    }
    int Selected() const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (scroller->selected.Get() == buttons[i]) return static_cast<int>(i);
        return -1;
    }
    float ScreenX(int i) const {
        return buttons[static_cast<size_t>(i)]->GetTransform().Position().x;
    }

    PointerKit pointer{engine};
    engine::GameObject* strip = nullptr;
    std::vector<game::ScrollButton*> buttons;
    game::ScrollUIController* scroller = nullptr;
};

TEST_F(ScrollUIControllerTest, ADragSettlesOnTheNearestButtonOrStepsPastTheCentredOne) {
    EXPECT_EQ(Selected(), -1) << "nothing is selected before the first drag";
    struct Case {
        float drag;
        int selected;
    };
    const Case cases[] = {
        {-30, 0},   // nothing selected yet: the nearest
        {-150, 1},  // the next button comes nearest
        {30, 1},    // less than 40 off centre: back on the same button
        {45, 2},    // the same button nearest but pulled right past 40: the next one
        {-45, 1},   // pulled left past 40: the previous one
        {-100, 2}, {-100, 3}, {-100, 4},
        {-100, 5}, {45, 5},   // the last button does not step past the end of the list
        {500, 0},  {-45, 0},  // nor the first before its start
    };
    for (const Case& c : cases) {
        Drag(c.drag);
        EXPECT_EQ(Selected(), c.selected) << "drag " << c.drag;
        EXPECT_NEAR(ScreenX(c.selected), 640.0f, 0.5f) << "drag " << c.drag;
    }
}

TEST_F(ScrollUIControllerTest, ButtonsGrowTowardTheCentre) {
    Drag(-20);
    EXPECT_FLOAT_EQ(buttons[0]->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(buttons[1]->GetTransform().LocalScale().x, 1.0f - 100.0f / 300.0f, 1e-3f);
    EXPECT_FLOAT_EQ(buttons[3]->GetTransform().LocalScale().x, 0.5f);  // 300 off: half
    EXPECT_FLOAT_EQ(buttons[5]->GetTransform().LocalScale().x, 0.5f);
}

// A scroll view 600 x 200 in the middle of the screen over a panel of twenty buttons 300 apart;
// the panel's anchored x of 0 centres the first.
struct ScrollSanpTest : uitest::UiFixture {
    ScrollSanpTest() {
        engine::Preferences::SetInt(keys::levelSelected, 5);
        view = Element("Scroll View", {340, 260}, {600, 200});
        engine::GameObject* content = Element("Panel", {0, 0}, {6000, 200}, view, false);
        panel = content->GetComponent<engine::RectTransform>();
        panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel->SetPivot({0.0f, 0.5f});
        panel->SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content.Reset(panel);
        scroll->vertical = false;
        scroll->movementType = engine::MovementType::unrestricted;
        snap = view->AddComponent<game::ScrollSanp>();
        snap->ScrollPanel.Reset(panel);
        snap->_RectPanel.Reset(scroll);
        snap->_center.Reset(Element("Centre", {298, 98}, {4, 4}, view, false)
                                ->GetComponent<engine::RectTransform>());
        for (int i = 0; i < 20; ++i) {
            snap->_Bttn.emplace_back(Element("Level", {300.0f * i - 50, 50}, {100, 100}, content)
                                         ->GetComponent<engine::RectTransform>());
        }
    }
    float PanelX() const { return panel->AnchoredPosition().x; }
    float Scale(int i) const {
        return snap->_Bttn[static_cast<size_t>(i)]->GetTransform().LocalScale().x;
    }
    // Presses in the view, moves the pointer by dx over `frames` frames and lets go.
    void Drag(float dx, int frames) {
        const Vector2 from{640, 360};
        pointer.Send(engine::PointerPhase::down, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            pointer.Send(engine::PointerPhase::move, from + Vector2(dx * i / frames, 0));
            Frames(1);
        }
        pointer.Send(engine::PointerPhase::up, from + Vector2(dx, 0));
        Frames(1);
    }

    engine::testing::TempDataFolder data;
    PointerKit pointer{engine};
    engine::GameObject* view = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::ScrollRect* scroll = nullptr;
    game::ScrollSanp* snap = nullptr;
};

TEST_F(ScrollSanpTest, TheViewOpensOnTheSavedLevelAfterAboutASecond) {
    Frames(1);
    EXPECT_EQ(snap->bttnDistance, 300);
    EXPECT_FALSE(snap->inited);
    RunFor(1.05f);
    EXPECT_NEAR(PanelX(), -1500.0f, 0.5f);
    Frames(2);
    EXPECT_TRUE(snap->inited);
    EXPECT_EQ(snap->minButtonNum, 5);
    EXPECT_GT(Scale(5), 1.0f) << "the chosen level grew past full size";
    EXPECT_LT(Scale(4), 0.85f) << "the others shrank below 0.85";
    EXPECT_LT(Scale(0), 0.85f);
    // Shown again, it opens again on the level saved by then.
    engine::Preferences::SetInt(keys::levelSelected, 2);
    view->SetActive(false);
    view->SetActive(true);
    RunFor(1.2f);
    EXPECT_NEAR(PanelX(), -600.0f, 0.5f);
}

TEST_F(ScrollSanpTest, ASlowDragSnapsTheNearestLevelToTheCentre) {
    RunFor(1.2f);
    // Slower than the view's coasting speed (250 a second): let go, it snaps at once.
    Drag(-200, 90);  // the panel to -1700: level 6 is 100 off the centre, level 5 200
    RunFor(2.0f);
    EXPECT_EQ(snap->minButtonNum, 6);
    EXPECT_NEAR(PanelX(), -1800.0f, 1.0f);
    Drag(170, 90);  // level 6 170 off to the right: level 5, 130 off, is nearer
    RunFor(2.0f);
    EXPECT_EQ(snap->minButtonNum, 5);
    EXPECT_NEAR(PanelX(), -1500.0f, 1.0f);
}

TEST_F(ScrollSanpTest, AFlickCoastsUntilItSlowsThenSnaps) {
    RunFor(1.2f);
    Drag(-450, 3);  // fast: thousands of units a second
    ASSERT_TRUE(snap->isRunning);
    const float released = PanelX();
    Frames(5);
    EXPECT_LT(PanelX(), released - 50.0f) << "coasting on, not pulled back by the snap";
    RunFor(6.0f);
    EXPECT_FALSE(snap->isRunning);
    EXPECT_GT(snap->minButtonNum, 6) << "it went past where the finger left it";
    EXPECT_NEAR(PanelX(), -300.0f * snap->minButtonNum, 1.0f);
}

TEST_F(ScrollSanpTest, TwoButtonsEquallyNearBothGrowAndTheLaterOneIsChosen) {
    RunFor(1.2f);
    panel->SetAnchoredPosition({-1650, 0});  // the centre halfway between levels 5 and 6
    snap->_Bttn[5]->GetTransform().SetLocalScale(engine::Vector3(0.9f));
    snap->_Bttn[6]->GetTransform().SetLocalScale(engine::Vector3(0.9f));
    snap->_Bttn[3]->GetTransform().SetLocalScale(engine::Vector3(0.9f));
    const float otherBefore = Scale(3);
    Frames(1);
    // Each is grown once and shrunk once in that frame (a lone shrink takes a whole step off,
    // as it does for the others), and the later one is the one chosen.
    EXPECT_NEAR(Scale(5), 0.9f, 1e-3f);
    EXPECT_NEAR(Scale(6), 0.9f, 1e-3f);
    EXPECT_LT(Scale(3), otherBefore - 0.01f);
    EXPECT_EQ(snap->minButtonNum, 6);
}

// The level scene's own end-of-run strip: it opens on the level last chosen, and a drag over its
// buttons moves it without starting a level.
struct LevelStripTest : gametest::InGameFixture {
    // Level 1's scene: no rating prompt over the results.
    LevelStripTest() : InGameFixture(2) {}
    int ActiveScene() const { return engine::SceneManager::GetActiveScene().BuildIndex(); }
    float CentreX() const {
        auto* snap = engine.FindObjectOfType<game::ScrollSanp>();
        return snap->_center->GetTransform().Position().x;
    }
    float LevelX(int i) const {
        return canvas->levelsButtons[static_cast<size_t>(i)]->GetTransform().Position().x;
    }
};

TEST_F(LevelStripTest, TheStripOpensOnTheChosenLevelAndADragMovesItWithoutStartingOne) {
    engine::Preferences::SetInt(keys::levelSelected, 7);
    canvas->GameEnd();
    RunSeconds(1.5f);
    ASSERT_NE(engine.FindObjectOfType<game::ScrollSanp>(), nullptr);
    EXPECT_NEAR(LevelX(7), CentreX(), 1.0f);
    PointerKit pointer{engine};
    const Vector2 from{LevelX(7), 105 + 0.0f};
    pointer.Send(engine::PointerPhase::down, from);
    Frames(1);
    // Slowly, two levels to the left: the strip snaps as soon as it is let go.
    for (int i = 1; i <= 150; ++i) {
        pointer.Send(engine::PointerPhase::move, from + Vector2(-280.0f * i / 150, 0));
        Frames(1);
    }
    pointer.Send(engine::PointerPhase::up, from + Vector2(-280, 0));
    RunSeconds(2.0f);
    EXPECT_NEAR(LevelX(9), CentreX(), 1.0f);
    EXPECT_EQ(ActiveScene(), 2) << "a drag is no click";
    EXPECT_EQ(DialogText(), "");
}

}  // namespace
