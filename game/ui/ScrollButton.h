#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/services/PrefKeys.h"

namespace game {

enum class ScrollLevelButtonState : std::int32_t {
    locked = 0,               // not bought, and the balance does not cover the price
    locked_can_purchase = 1,  // not bought, and the balance covers the price
    unlocked = 2,             // bought, or level 0
};

class ScrollButton;

// A screen that owns level buttons and handles their clicks (the main menu's level page, the
// in-game interface's end-of-run strip). Both run the same rules; they differ only in what a
// confirmed purchase writes beside the level and what they refresh afterwards.
class ILevelButtonHost {
public:
    virtual ~ILevelButtonHost() = default;
    // A locked level only sounds "no-money", an affordable one asks "Buy?" and, on "Yes", is
    // charged once, saved as bought and started; an open one is saved as chosen and started.
    void LevelButtonClick(ScrollButton& button);
    virtual void LoadLevel(int levelID) = 0;

protected:
    // The behaviour that is this screen: a "Yes" that comes after it is gone does nothing.
    virtual engine::Behaviour& LevelScreen() = 0;
    // What the screen saves beside the bought level, with the charge's save.
    virtual void WritePurchase(const ScrollButton&) {}
    // The screen's refresh after a purchase, before the level starts.
    virtual void AfterPurchase() = 0;
    // After every click, whatever it did.
    virtual void AfterLevelButtonClick() {}

private:
    void PurchaseLevel(ScrollButton& button);
};

// One level's button: its lock overlay and price, refreshed whenever its state is set. Level N is
// scene N + 1; level 0 is always open, every other level is bought once.
class ScrollButton : public engine::Behaviour {
public:
    // The main menu registers itself here; level buttons in the menu go to it.
    static inline ILevelButtonHost* menuHost = nullptr;

    int levelID = 0;
    int levelPrice = 0;
    std::string levelName;
    engine::Ref<engine::GameObject> lockedGroup;
    // Plays "canPurchase" or "idle" while locked; optional.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> levelNameText;
    // The same labels on a button that stands in the world (the main menu's strip).
    engine::Ref<engine::TextMesh> priceTextMesh;
    engine::Ref<engine::TextMesh> levelNameTextMesh;
    engine::Vector2 startMousePos{0.0f};
    float maxClickDragThreshold = 30.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    ScrollLevelButtonState state() const { return _state; }
    void state(ScrollLevelButtonState value);
    void SetText(const std::string& text, std::shared_ptr<engine::Font> font);
    // To the main menu when the level is the menu's, else to the in-game interface.
    void Click();

private:
    ScrollLevelButtonState _state = ScrollLevelButtonState::locked;
};

// Beside a level button in a level scene: its interface button's click calls the level button.
class BtnLevelsClick : public engine::Behaviour {
public:
    void Start() override;

private:
    engine::Ref<ScrollButton> button;
};

// The rules both level screens share.
namespace LevelButtons {
// The state each button takes from its saved progress and the balance. The list position must
// equal the button's levelID.
void Refresh(const std::vector<engine::Ref<ScrollButton>>& buttons);
// True when the level has a scene to load; otherwise logs and the button does nothing.
bool HasScene(int levelID);
// The money the coins offer pays inside a level bought or started for this price: a quarter of
// it, or the standard offer when a quarter comes to nothing (the free first level), since an
// offer of 0 coins pays nothing for the video.
inline int RewardedMoneyFor(int levelPrice) {
    const int quarter = levelPrice / 4;
    return quarter > 0 ? quarter : PrefKeys::rewardedMoneyDefault;
}
}  // namespace LevelButtons

}  // namespace game

WRECKWAY_ENUM_NAMES(game::ScrollLevelButtonState, {"locked", game::ScrollLevelButtonState::locked},
                    {"locked_can_purchase", game::ScrollLevelButtonState::locked_can_purchase},
                    {"unlocked", game::ScrollLevelButtonState::unlocked});
