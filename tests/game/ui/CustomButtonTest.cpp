/*
 * Sends pointer moves, presses and releases to a custom button and checks what it reports. The
 * button keeps two values, a hover or press state and a pressure state, and runs the actions
 * chained to each pointer event. Both the states and the chains live on the button, so the steps
 * within a test build on each other and their order matters.
 */
#include "game/ui/CustomButton.h"

#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using game::CustomButton;
using game::CustomButtonEventType;
using game::CustomButtonPressureState;
using game::CustomButtonState;

// GoogleTest builds a new fixture for each test, so each starts with an untouched button. It
// covers 100 to 200 on both axes: (150, 150) is its centre and (400, 150) is well outside.
class CustomButtons : public uitest::UiFixture {
protected:
    CustomButton* button = nullptr;
    CustomButtons() {
        button = Element("Gas", {100, 100}, {100, 100})->AddComponent<CustomButton>();
    }
    void Expect(CustomButtonState state, CustomButtonPressureState pressure) {
        EXPECT_EQ(button->customButtonState, state);
        EXPECT_EQ(button->customButtonPressureState, pressure);
    }
};

TEST_F(CustomButtons, PressStateFollowsThePointerAndIgnoresEnterAndExitWhileHeld) {
    using enum CustomButtonState;
    const auto released = CustomButtonPressureState::released;
    const auto held = CustomButtonPressureState::pressed;
    MoveTo({150, 150});
    Expect(hovered, released);
    Down({150, 150});
    Expect(pressed, held);
    MoveTo({400, 150});  // slides off while held
    Expect(pressed, held);
    MoveTo({150, 150});
    Expect(pressed, held);
    Up({150, 150});
    // Lifted over the button, the pointer still hovers, so the state goes back to hovered and not
    // to none.
    Expect(hovered, released);
    MoveTo({400, 150});
    Expect(none, released);

    // Hidden while held, it keeps reporting the press until the pointer is lifted.
    Down({150, 150}, 2);
    button->GetGameObject().SetActive(false);
    Frames(3);
    Expect(pressed, held);
    button->GetGameObject().SetActive(true);
    Up({150, 150}, 2);  // the lifted finger also leaves the button
    Expect(none, released);
}

TEST_F(CustomButtons, ActionsAreAttachedAndDetachedPerEvent) {
    int downs = 0;
    int clicks = 0;
    // The actions are kept in variables because RemoveEvent must be given the same action that
    // AddEvent received.
    game::PointerEventAction onDown = [&downs](engine::PointerEventData&) { ++downs; };
    game::PointerEventAction onClick = [&clicks](engine::PointerEventData&) { ++clicks; };
    engine::LogCapture log;
    button->AddEvent(CustomButtonEventType::pointer_down, onDown);
    button->AddEvent(CustomButtonEventType::pointer_down, onDown);  // chained twice, logged
    button->AddEvent(CustomButtonEventType::click, onClick);
    EXPECT_EQ(log.Count("Same event action added!"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Same event action added!"));
    // The record holds one entry per action, so onDown counts once here although it is chained
    // twice.
    EXPECT_EQ(button->cachedEventActions.size(), 2u);
    Click({150, 150});
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(clicks, 1);

    // One removal unchains one occurrence; the action is then unknown and a second removal is
    // ignored, so the remaining occurrence keeps running.
    button->RemoveEvent(onDown);
    button->RemoveEvent(onDown);
    button->RemoveEvent(onClick);
    Click({150, 150});
    // One onDown is still chained, so this click adds one to the earlier two.
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(clicks, 1);

    // A type outside the five chains nothing but is recorded.
    game::PointerEventAction stray = [](engine::PointerEventData&) {};
    button->AddEvent(static_cast<CustomButtonEventType>(9), stray);
    EXPECT_TRUE(button->cachedEventActions.contains(stray));
    button->RemoveEvent(stray);
    EXPECT_FALSE(button->cachedEventActions.contains(stray));
}

TEST_F(CustomButtons, TheTestButtonLogsEachEvent) {
    auto* temp = Element("Temp", {500, 100}, {100, 100})->AddComponent<game::TEMPCustomButton>();
    engine::LogCapture log;
    MoveTo({550, 150});
    Down({550, 150});
    Up({550, 150});
    MoveTo({900, 150});
    std::vector<std::string> lines;
    for (const auto& e : log.Entries())
        lines.push_back(e.text);
    // Comparing the whole list also catches extra or misplaced lines. The press and release over
    // the button must add no line for a click.
    EXPECT_EQ(lines, (std::vector<std::string>{"ENTER", "DOWN", "UP", "EXIT"}));
    EXPECT_EQ(temp->customButtonState, CustomButtonState::none);
}

}  // namespace
