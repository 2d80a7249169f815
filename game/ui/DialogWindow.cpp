/*
 * Fills and fades the shared message box. ShowWindow and ShowDefaultNotification start the
 * fade-in, set the text, switch to the matching button group and hand each button to
 * ConfigureButton, which replaces its listener. A button press, the back key and HideWindow all
 * close through FadeAlpha, the one place that changes `open`. ShowNotification is the shortcut for
 * callers that hold no window and reaches it through `instance`.
 */
#include "game/ui/DialogWindow.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/ui/FadeSettings.h"

namespace game {
namespace {
constexpr float dialogFadeTime = 0.3f;
}

// The action is not a content field: text and colour can be authored, but what a button does has
// to be given in code.
void DialogButtonSettings::Describe(engine::FieldBuilder<DialogButtonSettings>& f) {
    f.Field("buttonText", &DialogButtonSettings::buttonText)
        .Field("buttonColor", &DialogButtonSettings::buttonColor);
}

void DialogButton::Describe(engine::FieldBuilder<DialogButton>& f) {
    f.Field("buttonImage", &DialogButton::buttonImage)
        .Field("buttonText", &DialogButton::buttonText)
        .Field("buttonComponent", &DialogButton::buttonComponent);
}

void DialogWindow::DialogButtonGroup::Describe(engine::FieldBuilder<DialogButtonGroup>& f) {
    f.Field("groupRoot", &DialogButtonGroup::groupRoot)
        .Field("buttons", &DialogButtonGroup::buttons);
}

void DialogWindow::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("singleButtonGroup", &DialogWindow::singleButtonGroup)
        .Field("doubleButtonGroup", &DialogWindow::doubleButtonGroup)
        .Field("canvasRoot", &DialogWindow::canvasRoot)
        .Field("rectRoot", &DialogWindow::rectRoot)
        .Field("dialogText", &DialogWindow::dialogText)
        .Field("defaultYesColor", &DialogWindow::defaultYesColor)
        .Field("defaultNoColor", &DialogWindow::defaultNoColor)
        .Field("defaultNeutralColor", &DialogWindow::defaultNeutralColor)
        .Field("defaultNotificationButtonSettings",
               &DialogWindow::defaultNotificationButtonSettings)
        .Field("fadeExceptions", &DialogWindow::fadeExceptions);
}

void DialogWindow::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(this);
    } else {
        // The first window to wake becomes the instance; a later one finds it taken and destroys
        // its own component.
        instance.Reset(this);
    }
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

// Either root may be unset in content; the other is still switched.
void DialogWindow::ShowGroup(DialogButtonGroup& shown, DialogButtonGroup& hidden) {
    if (hidden.groupRoot) hidden.groupRoot->SetActive(false);
    if (shown.groupRoot) shown.groupRoot->SetActive(true);
}

void DialogWindow::ShowWindow(const std::string& text,
                              const std::vector<DialogButtonSettings>& buttonSettings) {
    FadeAlpha(true);
    if (dialogText) dialogText->text = text;
    if (buttonSettings.size() == 2) {
        ShowGroup(doubleButtonGroup, singleButtonGroup);
        // Bounded by the group's own button list too, so a group authored with one button gets the
        // first setting and the second is dropped.
        for (size_t i = 0; i < 2 && i < doubleButtonGroup.buttons.size(); ++i) {
            ConfigureButton(doubleButtonGroup.buttons[i], buttonSettings[i]);
        }
    } else if (buttonSettings.size() == 1) {
        ShowGroup(singleButtonGroup, doubleButtonGroup);
        if (!singleButtonGroup.buttons.empty()) {
            ConfigureButton(singleButtonGroup.buttons[0], buttonSettings[0]);
        }
    }
}

void DialogWindow::ShowDefaultNotification(const std::string& text, const std::string& buttonText,
                                           std::function<void()> action) {
    FadeAlpha(true);
    if (dialogText) dialogText->text = text;
    ShowGroup(singleButtonGroup, doubleButtonGroup);
    if (!singleButtonGroup.buttons.empty()) {
        ConfigureButton(singleButtonGroup.buttons[0],
                        {buttonText, defaultNeutralColor, std::move(action)});
    }
}

void DialogWindow::HideWindow() {
    FadeAlpha(false);
}

void DialogWindow::Update() {
    // The back key closes the dialog without answering it, before the window below hears it.
    if (!open || !engine::Input::GetBackKeyDown()) return;
    engine::Input::TakeBackKey();
    HideWindow();
}

void DialogWindow::FadeAlpha(bool inOrOut) {
    // Changes at once, not when the fade ends: 0.1 s into the 0.3 s fade-out IsOpen is already
    // false, and another back key goes to the window below.
    open = inOrOut;
    // The qualifier is needed because the member of the same name hides the free function. With no
    // canvasRoot the window's own object fades instead.
    game::FadeAlpha(inOrOut, canvasRoot.Get(), GetGameObject(), dialogFadeTime, dialogFadeTime,
                    fadeExceptions);
}

void DialogWindow::ConfigureButton(DialogButton& button, const DialogButtonSettings& settings) {
    if (engine::Button* b = button.buttonComponent.Get()) {
        // The buttons are reused by every dialog; without this, a press would also run the actions
        // of earlier ones.
        b->onClick.RemoveAllListeners();
        engine::Ref<DialogWindow> self(this);
        // Copied because the press comes long after this call, when the caller's settings may be
        // gone.
        std::function<void()> action = settings.action;
        b->onClick.AddListener([self, action] {
            // An empty std::function throws when called, so a button without an action just closes
            // the window. The action may destroy the window, hence the test of `self` after it.
            if (action) action();
            if (self) self->FadeAlpha(false);
        });
    }
    if (button.buttonText) button.buttonText->text = settings.buttonText;
    if (button.buttonImage) button.buttonImage->color = settings.buttonColor;
}

void ShowNotification(const std::string& text) {
    if (DialogWindow* dialog = DialogWindow::instance.Get()) {
        // The action is empty because the listener from ConfigureButton already does the closing.
        dialog->ShowDefaultNotification(text, "OK", [] {});
    } else {
        engine::Log::Errorf("{} (no dialog window to show it in)", text);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::DialogWindow, "DialogWindow")
