/*
 * Tests the dialog window through real clicks on a small hand-built scene. The fixture assembles a
 * hidden panel with a text and two button groups, and each test configures the window through its
 * show calls, lets the fade run with RunFor, then clicks at fixed screen points. The checks cover
 * which group is active, what its buttons show, which action ran and when the panel goes inactive.
 * Clicks land only if the layout built in the constructor and the point constants agree, so change
 * them together.
 */
#include "game/ui/DialogWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIFader.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using game::DialogButtonSettings;
using game::DialogWindow;

// Three distinct colours, so a button painted with the wrong one fails its comparison.
const Color yes{0.2f, 0.8f, 0.3f, 1.0f};
const Color no{0.9f, 0.2f, 0.2f, 1.0f};
const Color neutral{0.5f, 0.5f, 0.9f, 1.0f};

// A dialog as the scene holds it: a hidden panel with the text, a one-button group and a
// two-button group.
class Dialogs : public uitest::UiFixture {
protected:
    DialogWindow* dialog = nullptr;
    GameObject* panel = nullptr;

    // Wires by hand the references the window works with. The panel is deactivated last, so every
    // test starts from a closed window and sees ShowWindow open it.
    Dialogs() {
        dialog = canvas->AddComponent<DialogWindow>();
        panel = Element("Panel", {340, 160}, {600, 400});
        dialog->canvasRoot.Reset(panel);
        dialog->dialogText.Reset(
            Element("Text", {20, 200}, {560, 160}, panel, false)->AddComponent<engine::Text>());
        dialog->defaultYesColor = yes;
        dialog->defaultNoColor = no;
        dialog->defaultNeutralColor = neutral;
        dialog->singleButtonGroup = Group("Single", {{200, 20}});
        dialog->doubleButtonGroup = Group("Double", {{40, 20}, {360, 20}});
        panel->SetActive(false);
    }
    // Builds one group whose root covers the whole panel from (0, 0), so the places given are also
    // offsets from the panel's corner.
    DialogWindow::DialogButtonGroup Group(const char* name, std::vector<Vector2> places) {
        DialogWindow::DialogButtonGroup group;
        GameObject* root = Element(name, {0, 0}, {600, 400}, panel, false);
        group.groupRoot.Reset(root);
        for (Vector2 at : places) {
            // Element already gives this object its Image, so that one is fetched while the Button
            // is added.
            GameObject* b = Element("Button", at, {200, 80}, root);
            game::DialogButton button;
            button.buttonImage.Reset(b->GetComponent<engine::Image>());
            button.buttonComponent.Reset(b->AddComponent<engine::Button>());
            button.buttonText.Reset(
                Element("Label", {0, 0}, {200, 80}, b, false)->AddComponent<engine::Text>());
            // The order of places becomes the button index that First() and Second() rely on.
            group.buttons.push_back(button);
        }
        return group;
    }
    game::DialogButton& Single() { return dialog->singleButtonGroup.buttons[0]; }
    game::DialogButton& First() { return dialog->doubleButtonGroup.buttons[0]; }
    game::DialogButton& Second() { return dialog->doubleButtonGroup.buttons[1]; }
    // Screen centres of the buttons: the panel sits at (340, 160).
    static constexpr Vector2 singleAt{340 + 300, 160 + 60};
    // A button placed at x 40 and 200 wide has its centre at 140; placed at y 20 and 80 high, at
    // 60. With the panel's offset that gives (480, 220).
    static constexpr Vector2 firstAt{340 + 140, 160 + 60};
    static constexpr Vector2 secondAt{340 + 460, 160 + 60};
};

TEST_F(Dialogs, TwoButtonsRunTheirActionThenFadeTheWindowOut) {
    std::vector<std::string> ran;
    // No alpha is negative, so -1 left here would mean the action never ran.
    float alphaDuringAction = -1.0f;
    dialog->ShowWindow("Buy?", {{"Yes", yes,
                                 [&] {
                                     ran.push_back("yes");
                                     alphaDuringAction = First().buttonImage->GetAlpha();
                                 }},
                                {"No", no, [&] { ran.push_back("no"); }}});
    EXPECT_TRUE(panel->ActiveSelf());  // shown at once, fading in
    EXPECT_FALSE(dialog->singleButtonGroup.groupRoot->ActiveSelf());
    EXPECT_TRUE(dialog->doubleButtonGroup.groupRoot->ActiveSelf());
    EXPECT_EQ(dialog->dialogText->text, "Buy?");
    EXPECT_EQ(First().buttonText->text, "Yes");
    EXPECT_EQ(Second().buttonText->text, "No");
    EXPECT_EQ(First().buttonImage->color, yes);
    EXPECT_EQ(Second().buttonImage->color, no);
    // Long enough for the fade to finish; the same wait is used after each show or hide.
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(First().buttonImage->GetAlpha(), 1.0f);

    Click(firstAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));
    EXPECT_FLOAT_EQ(alphaDuringAction, 1.0f);  // the action ran before the fade-out began
    EXPECT_LT(First().buttonImage->GetAlpha(), 1.0f);
    RunFor(0.35f);
    EXPECT_FALSE(panel->ActiveSelf());
    Click(secondAt);  // hidden: nothing to press
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(Dialogs, ReconfiguringReplacesButtonsAndActions) {
    int first = 0;
    int second = 0;
    int notice = 0;
    dialog->ShowWindow("Buy?", {{"Yes", yes, [&] { ++first; }}, {"No", no, [&] { ++second; }}});
    // A notification replaces it: only the single group shows; the double group keeps its
    // listeners, hidden.
    dialog->ShowDefaultNotification("Error!", "OK", [&] { ++notice; });
    EXPECT_TRUE(dialog->singleButtonGroup.groupRoot->ActiveSelf());
    EXPECT_FALSE(dialog->doubleButtonGroup.groupRoot->ActiveSelf());
    EXPECT_EQ(Single().buttonText->text, "OK");
    EXPECT_EQ(Single().buttonImage->color, neutral);
    // This listener is still the "Yes" action of the first window.
    EXPECT_EQ(First().buttonComponent->onClick.ListenerCount(), 1);
    RunFor(0.35f);
    Click(singleAt);
    EXPECT_EQ(notice, 1);

    // The last configured action is the only one that runs.
    RunFor(0.35f);
    // Two configurations in a row on the same button. Had the second added its listener to the
    // first, the count would be 2 and the click would raise both counters.
    dialog->ShowWindow("Again?", {{"Once", yes, [&] { ++first; }}});
    dialog->ShowWindow("Again?", {{"Twice", yes, [&] { ++second; }}});
    EXPECT_EQ(Single().buttonComponent->onClick.ListenerCount(), 1);
    RunFor(0.35f);
    Click(singleAt);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Still 1 from the earlier click: the "OK" action no longer hangs on the reused button.
    EXPECT_EQ(notice, 1);

    // No settings: the text changes, the buttons and groups stay as they were.
    RunFor(0.35f);
    dialog->ShowWindow("Just text", {});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(dialog->dialogText->text, "Just text");
    EXPECT_EQ(Single().buttonText->text, "Twice");
    EXPECT_TRUE(dialog->singleButtonGroup.groupRoot->ActiveSelf());
    // Closes without a press, so no action runs on this path.
    dialog->HideWindow();
    RunFor(0.35f);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(Dialogs, OneWindowIsTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(DialogWindow::instance.Get(), dialog);
    EXPECT_TRUE(canvas->GetScene()->IsPersistent());
    // A second window on an object of its own; after one frame the first must still be the
    // instance.
    GameObject* other = GameObject::Create("Other Dialog");
    other->AddComponent<DialogWindow>();
    Frames(1);
    EXPECT_EQ(DialogWindow::instance.Get(), dialog);
    EXPECT_EQ(other->GetComponent<DialogWindow>(), nullptr);  // the second one removed itself
    // Only the component goes; the object that carried it stays alive.
    EXPECT_TRUE(engine::IsLiving(other));
}

}  // namespace
