#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// How one dialog button looks and what it does.
struct DialogButtonSettings {
    std::string buttonText;
    engine::Color buttonColor = engine::Color::White();
    std::function<void()> action;

    static void Describe(engine::FieldBuilder<DialogButtonSettings>& f);
};

// The parts of a dialog button that a dialog configures.
struct DialogButton {
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Button> buttonComponent;

    static void Describe(engine::FieldBuilder<DialogButton>& f);
};

enum class DialogType { dt_single = 0, dt_double = 1 };

// A dialog described by its text and its buttons.
struct DialogSettings {
    std::string dialogText;
    std::vector<DialogButtonSettings> buttonsSettings;

    DialogSettings() = default;
    DialogSettings(std::string text, std::vector<DialogButtonSettings> buttons)
        : dialogText(std::move(text)), buttonsSettings(std::move(buttons)) {}
};

// The game's one modal message box: a text and one or two buttons, each with its own label,
// colour and action. It survives scene loads; pressing a button runs its action and fades the
// window out, and the back key fades it out without an answer.
class DialogWindow : public engine::Behaviour {
public:
    struct DialogButtonGroup {
        engine::Ref<engine::GameObject> groupRoot;
        std::vector<DialogButton> buttons;

        static void Describe(engine::FieldBuilder<DialogButtonGroup>& f);
    };

    static inline engine::Ref<DialogWindow> instance;

    DialogButtonGroup singleButtonGroup;
    DialogButtonGroup doubleButtonGroup;
    // The root that fades; it starts hidden.
    engine::Ref<engine::GameObject> canvasRoot;
    engine::Ref<engine::RectTransform> rectRoot;
    engine::Ref<engine::Text> dialogText;
    engine::Color defaultYesColor = engine::Color::White();
    engine::Color defaultNoColor = engine::Color::White();
    engine::Color defaultNeutralColor = engine::Color::White();
    DialogButtonSettings defaultNotificationButtonSettings;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Update() override;

    // One setting shows the single-button group, two the double one; any other count shows the
    // text with the groups as they were.
    void ShowWindow(const std::string& text,
                    const std::vector<DialogButtonSettings>& buttonSettings);
    void ShowDefaultNotification(const std::string& text, const std::string& buttonText,
                                 std::function<void()> action);
    void HideWindow();
    void FadeAlpha(bool inOrOut);
    // Shown, and not yet answered or hidden.
    bool IsOpen() const { return open; }

private:
    bool open = false;
    void ConfigureButton(DialogButton& button, const DialogButtonSettings& settings);
    void ShowGroup(DialogButtonGroup& shown, DialogButtonGroup& hidden);
};

// The default notification with an "OK" that only closes it; logged when the scene has no dialog
// window to show it in.
void ShowNotification(const std::string& text);

}  // namespace game
