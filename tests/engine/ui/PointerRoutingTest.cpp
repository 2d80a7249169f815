/*
 * Checks which element receives each pointer event and in what order. Recorder components append a
 * line per event to a shared journal, and a test drives pointers, takes the journal and compares
 * the whole sequence, so a missing, extra or reordered event fails. Most tests inject pointers
 * straight into the event system; the last one queues them in the input system and lets frames
 * deliver them. Hover state carries over from one step to the next, so the expected lines depend
 * on where the pointer was left before.
 */
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;

// Shared by all recorders, so events on different objects keep their relative order.
std::vector<std::string> journal;

// Writes every pointer event it receives, with its object's name, into the journal.
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData& e) override { Note("down" + Id(e)); }
    void OnPointerUp(PointerEventData& e) override { Note("up" + Id(e)); }
    void OnPointerClick(PointerEventData& e) override { Note("click" + Id(e)); }

private:
    // Pointer 0 gets no suffix, so mouse lines stay short: "down Back" against "down#1 Gas". Enter
    // and exit lines carry no id for any pointer.
    static std::string Id(const PointerEventData& e) {
        return e.pointerId == 0 ? "" : "#" + std::to_string(e.pointerId);
    }
    void Note(const std::string& what) {
        journal.push_back(what + " " + GetGameObject().GetName());
    }
};

class PointerRouting : public uitest::UiFixture {
protected:
    // The journal outlives each fixture, so lines left by an earlier test are dropped here.
    PointerRouting() { journal.clear(); }
    GameObject* Recorded(const std::string& name, Vector2 lowerLeft, Vector2 size,
                         GameObject* parent = nullptr) {
        GameObject* go = Element(name, lowerLeft, size, parent);
        go->AddComponent<Recorder>();
        return go;
    }
    // Empties the journal as it returns it, so each comparison covers only the events since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(PointerRouting, TheTopmostElementUnderThePointerWins) {
    GameObject* back = Recorded("Back", {100, 100}, {200, 200});
    GameObject* front = Recorded("Front", {150, 150}, {50, 50});  // a later sibling draws on top
    Click({175, 175});
    EXPECT_EQ(Take(), (Lines{"enter Front", "down Front", "up Front", "click Front"}));

    // Not a raycast target: the pointer goes through it.
    front->GetComponent<engine::Image>()->raycastTarget = false;
    Click({176, 176});
    EXPECT_EQ(Take(), (Lines{"exit Front", "enter Back", "down Back", "up Back", "click Back"}));

    // A group that does not block raycasts lets pointers through its elements as well.
    front->GetComponent<engine::Image>()->raycastTarget = true;
    // The raycast target flag is back on, so the group alone must let the pointer through. The
    // pointer already rests on Back, which is why no enter line is expected.
    front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Click({177, 177});
    EXPECT_EQ(Take(), (Lines{"down Back", "up Back", "click Back"}));

    // A canvas sorted higher covers the first one, whatever the hierarchy says.
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<engine::Canvas>()->sortingOrder = 5;
    Recorded("Popup", {0, 0}, {400, 400}, overlay);
    Click({178, 178});
    EXPECT_EQ(Take(), (Lines{"exit Back", "enter Popup", "down Popup", "up Popup", "click Popup"}));
    (void)back;
}

TEST_F(PointerRouting, EventsBubbleFromTheLabelToTheControl) {
    GameObject* buttonObject = Element("Button", {100, 100}, {200, 80});
    auto* button = buttonObject->AddComponent<engine::Button>();
    GameObject* label = Element("Label", {0, 0}, {200, 80}, buttonObject, false);
    label->AddComponent<engine::Text>()->text = "Play";
    int clicks = 0;
    const auto id = button->onClick.AddListener([&clicks] { ++clicks; });
    Click({150, 140});
    EXPECT_EQ(clicks, 1);
    // The hit itself is the label, which covers the whole button; the click counted above
    // therefore reached the button through its child.
    EXPECT_EQ(Events().Raycast({150, 140}), label);

    // Listeners are removed by id; a second listener still runs.
    int others = 0;
    button->onClick.AddListener([&others] { ++others; });
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    Click({150, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(others, 1);

    // A button that is not interactable (itself or through a group) ignores clicks.
    buttonObject->AddComponent<engine::CanvasGroup>()->interactable = false;
    // The remaining listener would raise others to 2 if the click got through.
    Click({150, 140});
    EXPECT_EQ(others, 1);
}

TEST_F(PointerRouting, EnterAndExitWhilePressedAndClickOnlyWhenReleasedOverThePress) {
    Recorded("A", {100, 100}, {100, 100});
    Recorded("B", {300, 100}, {100, 100});
    MoveTo({150, 150});
    Down({150, 150});
    MoveTo({350, 150});  // slide onto B while holding
    MoveTo({150, 150});  // and back
    // The release is over A again, where the press began, so leaving in between does not cost the
    // click.
    Up({150, 150});
    EXPECT_EQ(Take(), (Lines{"enter A", "down A", "exit A", "enter B", "exit B", "enter A", "up A",
                             "click A"}));

    Down({150, 150});
    // The release also moves the pointer, so exit and enter come before the up. The up still goes
    // to A, which took the press, and B gets neither up nor click.
    Up({350, 150});  // released over B: A is let go, nobody clicks
    EXPECT_EQ(Take(), (Lines{"down A", "exit A", "enter B", "up A"}));
}

TEST_F(PointerRouting, TouchesArePerPointerAndLeaveWhenLifted) {
    Recorded("Gas", {0, 0}, {200, 200});
    Recorded("Jump", {1000, 0}, {200, 200});
    Down({100, 100}, 1);
    Down({1100, 100}, 2);
    // A lifted touch stops existing: its exit follows the click, and GetPointer then returns null
    // for its id. The mouse, in contrast, keeps hovering after a click. Touch 1 stays down
    // throughout and must be unaffected.
    Up({1100, 100}, 2);
    EXPECT_EQ(Take(), (Lines{"enter Gas", "down#1 Gas", "enter Jump", "down#2 Jump", "up#2 Jump",
                             "click#2 Jump", "exit Jump"}));
    EXPECT_TRUE(Events().GetPointer(1)->pressed);
    EXPECT_EQ(Events().GetPointer(2), nullptr);
    EXPECT_TRUE(Events().IsPointerOverInterface(1));
    EXPECT_FALSE(Events().IsPointerOverInterface(2));
    EXPECT_TRUE(Events().IsAnyPointerOverInterface());
    // x 640 lies between Gas, ending at 200, and Jump, starting at 1000. Touch 1 is still over
    // Gas, so the answer for pointer 0 must come from its own position.
    MoveTo({640, 400});  // the mouse, over nothing
    EXPECT_FALSE(Events().IsPointerOverInterface(0));
}

TEST_F(PointerRouting, ElementsAppearingUnderAStillPointerGetTheirEnter) {
    MoveTo({150, 150});
    GameObject* late = Recorded("Late", {100, 100}, {100, 100});
    // No pointer event is injected after the element appears; the frame itself has to look again
    // at what lies under the resting pointer.
    Frames(1);
    late->SetActive(false);
    Frames(1);
    // The single line also shows that deactivating the element produced no exit on it.
    EXPECT_EQ(Take(), (Lines{"enter Late"}));  // an inactive object receives nothing
    late->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"enter Late"}));
}

TEST_F(PointerRouting, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* box = Element("Box", {100, 100}, {40, 40});
    auto* toggle = box->AddComponent<engine::Toggle>();
    GameObject* mark = Element("Mark", {0, 0}, {40, 40}, box);
    toggle->graphic.Reset(mark->GetComponent<engine::Image>());
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    // The mark's image starts enabled, and the frame lets the toggle bring it in line with its off
    // state.
    Frames(1);
    EXPECT_FALSE(mark->GetComponent<engine::Image>()->IsEnabled());
    Click({120, 120});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->GetComponent<engine::Image>()->IsEnabled());
    // The mark is showing now and lies over the box, so this click has to pass from the mark up to
    // the toggle.
    Click({120, 120});
    // This turns the toggle on once more, yet the list must still hold just the two changes made
    // by clicks.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace

namespace {
// The interface reads its pointers from the input system at the start of every frame.
TEST_F(PointerRouting, PointersArriveFromTheInputSystem) {
    Recorded("Button", {100, 100}, {100, 100});
    // The fixture's member named engine hides the namespace here, but a name before :: is looked
    // up only among namespaces and types, so both uses work in one line.
    auto& input = engine.GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::move, {150, 150}));
    Frames(1);
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::down, {150, 150}));
    // Down and up are queued before the same frame; both must be delivered in order, or the tap
    // would lose its click.
    input.Queue(
        engine::InputEvent::Pointer(0, engine::PointerPhase::up, {150, 150}));  // a quick tap
    Frames(2);
    // The mouse already rests on the button, so the second enter line belongs to pointer 3. It is
    // never lifted, so no up, click or exit follows.
    input.Queue(engine::InputEvent::Pointer(3, engine::PointerPhase::down, {160, 160}));
    Frames(1);
    // Each pointer enters on its own.
    EXPECT_EQ(Take(), (Lines{"enter Button", "down Button", "up Button", "click Button",
                             "enter Button", "down#3 Button"}));
}
}  // namespace
