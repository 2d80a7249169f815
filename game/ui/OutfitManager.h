#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/outfits/OutfitItemData.h"
#include "game/outfits/OutfitPurchaseButton.h"
#include "game/ui/IShopWindow.h"
#include "game/ui/ShopPreviewCamera.h"

namespace game {

class IStickmanSkeletonHolder;
class StickmanAnimationController;

// The outfit shop, a window of the level scene: the player dresses a preview stickman, stepping
// through the items of each unit (head, body, legs) with arrows. Stepping to an owned item wears
// it at once; a locked one is only tried on, and the unit's button then offers it for its price.
// What is owned and worn is saved, and the player's ragdoll wears the saved outfit whenever a
// vehicle is spawned and when the shop closes.
class OutfitManager : public engine::Behaviour, public IShopWindow {
public:
    // 0 head, 1 body, 2 legs.
    std::vector<OutfitItemsUnit> itemUnits;
    engine::Ref<StickmanAnimationController> previewStickman;
    // One per unit, in the order of the units.
    std::vector<engine::Ref<OutfitPurchaseButton>> purchaseButtons;
    engine::Ref<engine::Text> moneyText;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;
    // The camera frames the preview stickman while the shop is open.
    ShopPreviewCamera previewCamera;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;

    void LoadData();
    void SaveData();
    void ApplySkinToStickmanModel(IStickmanSkeletonHolder& holder);
    void ClearStickmanModel(IStickmanSkeletonHolder& holder);
    // The saved outfit, whatever the window last showed.
    void ApplySkinToPlayer(IStickmanSkeletonHolder& holder);
    void UpdatePurchaseButtons();
    void UpdateMoneyText();
    void SwitchHeadItem(int direction);
    void SwitchBodyItem(int direction);
    void SwitchLegItem(int direction);
    void SwitchUnitItem(int unitID, int direction);
    void PurchaseButtonClick(int unitID);
    void OnOpenMenu();
    void OnCloseMenu();
    void FadeAlpha(bool inOrOut, engine::GameObject* target);

    // The saved store, item by item (writes are saved by the operation that makes them).
    int GetEquiped(std::string_view unitName) const;
    void SetEquiped(std::string_view unitName, int itemID);
    // The first item of a unit counts as owned while nothing else is saved for it.
    OutfitItemPurchaseState GetPPState(int unitID, int itemID) const;
    void SetPPState(int unitID, int itemID, OutfitItemPurchaseState state);

    // The arrows and the unit buttons.
    void PreviousHeadItem() { SwitchHeadItem(-1); }
    void NextHeadItem() { SwitchHeadItem(1); }
    void PreviousBodyItem() { SwitchBodyItem(-1); }
    void NextBodyItem() { SwitchBodyItem(1); }
    void PreviousLegItem() { SwitchLegItem(-1); }
    void NextLegItem() { SwitchLegItem(1); }
    void PurchaseHeadItem() { PurchaseButtonClick(0); }
    void PurchaseBodyItem() { PurchaseButtonClick(1); }
    void PurchaseLegItem() { PurchaseButtonClick(2); }

    // IShopWindow
    void OnWindowOpen() override { OnOpenMenu(); }
    void OnWindowClose() override { OnCloseMenu(); }
    void ShowMoneyText() override { UpdateMoneyText(); }
    void FadeAlpha(bool inOrOut) override { FadeAlpha(inOrOut, nullptr); }

private:
    OutfitItemsUnit* Unit(int unitID);
    const OutfitItemsUnit* Unit(int unitID) const;
    // The shown item of a unit, or null when the unit has none.
    static OutfitItemData* Shown(OutfitItemsUnit& unit);
    void DressPreview();
    // The item worn so far is merely owned from now on, in memory and in the store.
    void TakeOff(int unitID, int itemID);
};

}  // namespace game
