/*
 * Shows whether each level is locked, affordable or open, and carries a click on a level button
 * through to buying or starting the level. Refresh derives each button's state from saved progress
 * and the balance. Click passes the button to the main menu or the in-game canvas, and the shared
 * LevelButtonClick acts on the stored state instead of working it out again. Refresh therefore has
 * to run after the balance or the progress changes, or clicks follow the old state; PurchaseLevel
 * updates the bought button itself.
 */
#include "game/ui/ScrollButton.h"

#include <cstdint>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/IInGameLevel.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/Localization.h"

namespace game {

void ScrollButton::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("levelID", &ScrollButton::levelID)
        .Field("levelPrice", &ScrollButton::levelPrice)
        .Field("levelName", &ScrollButton::levelName)
        .Field("lockedGroup", &ScrollButton::lockedGroup)
        .Field("anim", &ScrollButton::anim)
        .Field("priceText", &ScrollButton::priceText)
        .Field("levelNameText", &ScrollButton::levelNameText)
        .Field("priceTextMesh", &ScrollButton::priceTextMesh)
        .Field("levelNameTextMesh", &ScrollButton::levelNameTextMesh)
        .Field("maxClickDragThreshold", &ScrollButton::maxClickDragThreshold);
}

// Also redraws the lock overlay and the price, so setting the same state again still brings a
// changed levelPrice onto the labels.
void ScrollButton::state(ScrollLevelButtonState value) {
    _state = value;
    const bool unlocked = value == ScrollLevelButtonState::unlocked;
    if (lockedGroup) lockedGroup->SetActive(!unlocked);
    if (!unlocked && anim) {
        anim->Play(value == ScrollLevelButtonState::locked_can_purchase ? "canPurchase" : "idle");
    }
    const std::string price = std::to_string(levelPrice) + " $";
    if (priceText) priceText->text = price;
    if (priceTextMesh) priceTextMesh->text = price;
}

void ScrollButton::SetText(const std::string& text, std::shared_ptr<engine::Font> font) {
    if (levelNameTextMesh) {
        levelNameTextMesh->text = text;
        levelNameTextMesh->font = font;
    }
    if (levelNameText) {
        levelNameText->text = text;
        // The font is moved only at its last use; the world label above takes a copy first.
        levelNameText->font = std::move(font);
    }
}

void ScrollButton::Click() {
    const IInGameLevel* level = IInGameLevel::Get();
    if (level != nullptr && level->IsInMenu()) {
        // In the menu a click with no registered host does nothing; it does not fall through to
        // the in-game canvas.
        if (menuHost != nullptr) menuHost->LevelButtonClick(*this);
    } else if (InGameCanvas* canvas = InGameCanvas::instance.Get()) {
        canvas->LevelButtonClick(*this);
    }
}

void BtnLevelsClick::Start() {
    const IInGameLevel* level = IInGameLevel::Get();
    // Menu buttons get no listener from here.
    if (level != nullptr && level->IsInMenu()) return;
    button.Reset(GetGameObject().GetComponent<ScrollButton>());
    engine::Button* control = GetGameObject().GetComponent<engine::Button>();
    if (control == nullptr) return;
    engine::Ref<ScrollButton> target = button;
    // The listener holds its own reference to the level button, not this component, and checks it
    // at each click, so a click after the button is gone does nothing.
    control->onClick.AddListener([target] {
        if (target) target->Click();
    });
}

namespace LevelButtons {

void Refresh(const std::vector<engine::Ref<ScrollButton>>& buttons) {
    const int balance = Economy::instance()->money();
    const bool russian = Localization::IsRussian();
    for (size_t i = 0; i < buttons.size(); ++i) {
        ScrollButton* b = buttons[i].Get();
        // An empty entry is skipped but keeps its place, so later buttons still read the progress
        // of their own level.
        if (b == nullptr) continue;
        const int index = static_cast<int>(i);
        const int progress = engine::Preferences::GetInt(PrefKeys::LevelProgressKey(index),
                                                         PrefKeys::purchaseStateDefault);
        if (progress == 0 && index != 0) {
            // A balance equal to the price is enough: 500 buys a level at 500, while 499 leaves it
            // locked.
            b->state(balance >= b->levelPrice ? ScrollLevelButtonState::locked_can_purchase
                                              : ScrollLevelButtonState::locked);
        } else if (index == 0 || progress == 1) {
            b->state(ScrollLevelButtonState::unlocked);
        }
        if (russian) {
            b->SetText(Localization::GetWord("Level" + std::to_string(index),
                                             engine::SystemLanguage::russian),
                       Localization::GetFont(engine::SystemLanguage::russian));
        }
    }
}

bool HasScene(int levelID) {
    const int scene = levelID + 1;
    // With 5 scenes in the build list, level 3 maps to scene 4 and passes, while level 4 maps to
    // scene 5 and fails. The lower bound keeps level -1 from matching scene 0.
    if (levelID >= 0 && scene < engine::SceneManager::SceneCountInBuildSettings()) return true;
    engine::Log::Errorf("Level {} has no scene yet (scene {} is not in the build list)", levelID,
                        scene);
    return false;
}

}  // namespace LevelButtons

void ILevelButtonHost::LevelButtonClick(ScrollButton& button) {
    PlayClickSound();
    // A level whose scene is not built yet neither sells nor starts; the player is told so.
    if (!LevelButtons::HasScene(button.levelID)) {
        if (DialogWindow* dialog = DialogWindow::instance.Get()) {
            dialog->ShowWindow("Coming soon!", {{"OK", dialog->defaultYesColor, [] {}}});
        }
        AfterLevelButtonClick();
        return;
    }
    switch (button.state()) {
        case ScrollLevelButtonState::locked:
            PlayNoMoneySound();
            break;
        case ScrollLevelButtonState::locked_can_purchase:
            if (DialogWindow* dialog = DialogWindow::instance.Get()) {
                engine::Ref<engine::Behaviour> screen(&LevelScreen());
                engine::Ref<ScrollButton> target(&button);
                // The dialog's answer comes later, when the screen or the button may be gone. The
                // captured this is used only once the screen's reference shows it still exists.
                auto confirm = [this, screen, target] {
                    if (screen && target) PurchaseLevel(*target);
                };
                dialog->ShowWindow("Buy?", {{"Yes", dialog->defaultYesColor, confirm},
                                            {"No", dialog->defaultNoColor, [] {}}});
            } else {
                engine::Log::Error("No dialog window to ask \"Buy?\" in");
            }
            break;
        case ScrollLevelButtonState::unlocked:
            engine::Preferences::SetInt(PrefKeys::rewardedMoney,
                                        LevelButtons::RewardedMoneyFor(button.levelPrice));
            engine::Preferences::SetInt(PrefKeys::levelSelected, button.levelID);
            engine::Preferences::Save();
            AfterLevelButtonClick();
            LoadLevel(button.levelID);
            // Returns here because the after-click hook has already run, ahead of the load;
            // falling out of the switch would run it twice.
            return;
    }
    // For an affordable level this runs as soon as the dialog is up, before the player answers.
    AfterLevelButtonClick();
}

void ILevelButtonHost::PurchaseLevel(ScrollButton& button) {
    // The button's state, from the last refresh, is the check: "Yes" is only offered when the
    // balance covered the price then. A second "Yes" while the dialog fades out must not charge
    // the level twice.
    if (button.state() == ScrollLevelButtonState::unlocked) return;
    // The level is written before the charge, whose save lands both at once: no moment on disk
    // has the money gone and the level still locked.
    engine::Preferences::SetInt(PrefKeys::LevelProgressKey(button.levelID), 1);
    // Written before the charge so that the host's own values go out with the same save.
    WritePurchase(button);
    // Widened to 64 bits before the minus, so the negation cannot overflow.
    Economy::instance()->AddMoney(-std::int64_t{button.levelPrice});
    PlayPurchaseSound();
    // This is what makes a second "Yes" return at the top of the method.
    button.state(ScrollLevelButtonState::unlocked);
    engine::Preferences::Save();
    AfterPurchase();
    LoadLevel(button.levelID);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollButton, "ScrollButton")
WRECKWAY_REGISTER_COMPONENT_AS(game::BtnLevelsClick, "BtnLevelsClick")
