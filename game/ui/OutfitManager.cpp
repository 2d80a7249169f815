/*
 * Runs the outfit shop on two records: equipedItemID in memory is the item shown, which may be
 * locked and merely tried on, while the equiped number in Preferences is the item worn. LoadData
 * sets the first from the second and has to run before stepping, buying or saving, since it also
 * fills maxItemID and the item states. Stepping and buying update both records, then save, redress
 * the preview and update the buttons. Opening, closing and dressing the player reload first, so
 * what was only tried on is dropped.
 */
#include "game/ui/OutfitManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/outfits/OutfitItem.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/IShopLevel.h"
#include "game/ui/UIFader.h"

namespace game {
namespace {

using engine::Preferences;
using State = OutfitItemPurchaseState;

constexpr float fadeOutTime = 0.3f;

bool Owned(State state) {
    return state == State::unlocked || state == State::equiped;
}

}  // namespace

void OutfitManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = OutfitManager;
    f.Field("itemUnits", &C::itemUnits)
        .Field("previewStickman", &C::previewStickman)
        .Field("purchaseButtons", &C::purchaseButtons)
        .Field("moneyText", &C::moneyText)
        .Field("fadeExceptions", &C::fadeExceptions)
        .Field("previewCamera", &C::previewCamera)
        .Message("SwitchHeadItem", &C::SwitchHeadItem)
        .Message("SwitchBodyItem", &C::SwitchBodyItem)
        .Message("SwitchLegItem", &C::SwitchLegItem)
        .Message("PurchaseButtonClick", &C::PurchaseButtonClick)
        .Message("PreviousHeadItem", &C::PreviousHeadItem)
        .Message("NextHeadItem", &C::NextHeadItem)
        .Message("PreviousBodyItem", &C::PreviousBodyItem)
        .Message("NextBodyItem", &C::NextBodyItem)
        .Message("PreviousLegItem", &C::PreviousLegItem)
        .Message("NextLegItem", &C::NextLegItem)
        .Message("PurchaseHeadItem", &C::PurchaseHeadItem)
        .Message("PurchaseBodyItem", &C::PurchaseBodyItem)
        .Message("PurchaseLegItem", &C::PurchaseLegItem);
}

void OutfitManager::Awake() {
    LoadData();
    DressPreview();
    UpdatePurchaseButtons();
    UpdateMoneyText();
}

// The range is tested before the cast, because a negative number would become a huge index.
// Callers have to handle the null.
OutfitItemsUnit* OutfitManager::Unit(int unitID) {
    if (unitID < 0 || unitID >= static_cast<int>(itemUnits.size())) return nullptr;
    return &itemUnits[static_cast<size_t>(unitID)];
}

const OutfitItemsUnit* OutfitManager::Unit(int unitID) const {
    if (unitID < 0 || unitID >= static_cast<int>(itemUnits.size())) return nullptr;
    return &itemUnits[static_cast<size_t>(unitID)];
}

OutfitItemData* OutfitManager::Shown(OutfitItemsUnit& unit) {
    if (unit.equipedItemID < 0 || unit.equipedItemID >= static_cast<int>(unit.items.size())) {
        return nullptr;
    }
    return &unit.items[static_cast<size_t>(unit.equipedItemID)];
}

int OutfitManager::GetEquiped(std::string_view unitName) const {
    return Preferences::GetInt(PrefKeys::EquipedKey(unitName), 0);
}

void OutfitManager::SetEquiped(std::string_view unitName, int itemID) {
    Preferences::SetInt(PrefKeys::EquipedKey(unitName), itemID);
}

// Item 0 with a stored 0 reads as unlocked, while item 3 with a stored 0 gets whichever state has
// the number 0. The enum's numbers are the saved format, so renumbering it would change the
// meaning of existing saves.
OutfitItemPurchaseState OutfitManager::GetPPState(int unitID, int itemID) const {
    const OutfitItemsUnit* unit = Unit(unitID);
    if (unit == nullptr) return State::locked;
    const int saved = Preferences::GetInt(PrefKeys::OutfitItemStateKey(unit->unitName, itemID),
                                          PrefKeys::purchaseStateDefault);
    if (itemID == 0 && saved == 0) return State::unlocked;
    return static_cast<State>(saved);
}

void OutfitManager::SetPPState(int unitID, int itemID, OutfitItemPurchaseState state) {
    if (const OutfitItemsUnit* unit = Unit(unitID)) {
        Preferences::SetInt(PrefKeys::OutfitItemStateKey(unit->unitName, itemID),
                            static_cast<int>(state));
    }
}

void OutfitManager::LoadData() {
    for (int u = 0; u < static_cast<int>(itemUnits.size()); ++u) {
        OutfitItemsUnit& unit = itemUnits[static_cast<size_t>(u)];
        unit.maxItemID = static_cast<int>(unit.items.size());
        unit.equipedItemID = GetEquiped(unit.unitName);
        // With 4 items and a saved 7, item 0 is shown and worn in memory; the stored number stays
        // 7 until SetEquiped runs. An empty unit skips this, having no item to fall back on.
        if (unit.maxItemID > 0 &&
            (unit.equipedItemID < 0 || unit.equipedItemID >= unit.maxItemID)) {
            engine::Log::Errorf(
                "Outfit shop: the saved {} item {} is not in the shop; item 0 is worn",
                unit.unitName, unit.equipedItemID);
            unit.equipedItemID = 0;
        }
        for (int i = 0; i < unit.maxItemID; ++i)
            unit.items[static_cast<size_t>(i)].state = GetPPState(u, i);
        // Must follow the loop, which would otherwise overwrite it: the worn item counts as
        // equiped whatever state was stored for it.
        if (OutfitItemData* worn = Shown(unit)) worn->state = State::equiped;
    }
}

void OutfitManager::SaveData() {
    for (int u = 0; u < static_cast<int>(itemUnits.size()); ++u) {
        const OutfitItemsUnit& unit = itemUnits[static_cast<size_t>(u)];
        // maxItemID is a count taken at loading, so the real size is tested as well. The worn
        // number is not written here, which keeps an item that is only tried on from being stored
        // as worn.
        for (int i = 0; i < unit.maxItemID && i < static_cast<int>(unit.items.size()); ++i)
            SetPPState(u, i, unit.items[static_cast<size_t>(i)].state);
    }
    Preferences::Save();
}

void OutfitManager::ClearStickmanModel(IStickmanSkeletonHolder& holder) {
    // A copy, so the loop is not disturbed if Unequip changes the holder's own list.
    const std::vector<engine::Ref<OutfitItem>> worn = holder.GetCurrentEquipedItems();
    for (const auto& item : worn) {
        if (item) item->Unequip();
    }
    holder.SetCurrentEquipedItems({});
}

// Dresses the holder in the shown items, tried-on ones included; call LoadData first where the
// saved outfit is wanted.
void OutfitManager::ApplySkinToStickmanModel(IStickmanSkeletonHolder& holder) {
    ClearStickmanModel(holder);
    std::vector<engine::Ref<OutfitItem>> created;
    for (OutfitItemsUnit& unit : itemUnits) {
        const OutfitItemData* item = Shown(unit);
        if (item == nullptr || !item->outfitTemplate) continue;
        engine::GameObject* object = engine::Instantiate(*item->outfitTemplate);
        OutfitItem* piece = object != nullptr ? object->GetComponent<OutfitItem>() : nullptr;
        if (piece == nullptr) {
            engine::Log::Errorf("Outfit shop: {} item \"{}\" is not an outfit item", unit.unitName,
                                item->outfitItemName);
            // The instance already exists at this point and no list will refer to it, so it has to
            // be destroyed here.
            if (object != nullptr) engine::Object::Destroy(object);
            continue;
        }
        piece->Equip(EquipTargetType::animation_model, holder);
        created.emplace_back(piece);
    }
    // Handing over the list is what lets the next ClearStickmanModel find and remove these pieces.
    holder.SetCurrentEquipedItems(std::move(created));
}

void OutfitManager::ApplySkinToPlayer(IStickmanSkeletonHolder& holder) {
    LoadData();
    ApplySkinToStickmanModel(holder);
}

void OutfitManager::DressPreview() {
    if (StickmanAnimationController* preview = previewStickman.Get()) {
        ApplySkinToStickmanModel(*preview);
    }
}

void OutfitManager::UpdatePurchaseButtons() {
    // Buttons pair with units by index, and the shorter list sets the limit. An unowned item
    // priced 250 shows "250 $"; an owned one shows an empty price.
    for (size_t u = 0; u < itemUnits.size() && u < purchaseButtons.size(); ++u) {
        OutfitPurchaseButton* button = purchaseButtons[u].Get();
        const OutfitItemData* shown = Shown(itemUnits[u]);
        if (button == nullptr || shown == nullptr) continue;
        if (Owned(shown->state)) {
            button->state(OutfitPurchaseButtonState::unlocked);
            button->SetButtonText(shown->outfitItemName, "");
        } else {
            button->state(OutfitPurchaseButtonState::locked);
            button->SetButtonText(shown->outfitItemName, fmt::format("{} $", shown->price));
        }
    }
    UpdateMoneyText();
}

void OutfitManager::UpdateMoneyText() {
    if (moneyText) moneyText->text = Economy::instance()->GetMoneyFormated();
}

void OutfitManager::SwitchHeadItem(int direction) {
    PlayClickSound();
    SwitchUnitItem(0, direction);
}

void OutfitManager::SwitchBodyItem(int direction) {
    PlayClickSound();
    SwitchUnitItem(1, direction);
}

void OutfitManager::SwitchLegItem(int direction) {
    PlayClickSound();
    SwitchUnitItem(2, direction);
}

// The range test matters because callers pass the stored number as it is, and that may lie outside
// the unit's items.
void OutfitManager::TakeOff(int unitID, int itemID) {
    OutfitItemsUnit* unit = Unit(unitID);
    if (unit == nullptr || itemID < 0 || itemID >= unit->maxItemID) return;
    unit->items[static_cast<size_t>(itemID)].state = State::unlocked;
    SetPPState(unitID, itemID, State::unlocked);
}

void OutfitManager::SwitchUnitItem(int unitID, int direction) {
    OutfitItemsUnit* unit = Unit(unitID);
    if (unit == nullptr || unit->maxItemID <= 0) return;
    const int old = unit->equipedItemID;
    // Steps stop at the ends instead of wrapping: with 5 items, 4 + 1 stays 4, and the method
    // returns before saving. The maxItemID test above keeps the upper bound from falling below the
    // lower.
    const int next = std::clamp(old + direction, 0, unit->maxItemID - 1);
    unit->equipedItemID = next;
    engine::Log::Infof("{} item {}", unit->unitName, next);
    if (next == old) return;
    OutfitItemData& item = unit->items[static_cast<size_t>(next)];
    // A locked item is only shown, and coming back to the item already equiped needs no change.
    if (item.state == State::unlocked) {
        // The stored number is taken off, not old, which may be a locked item on trial. Take worn
        // 1, a step to locked 2 and on to unlocked 3: old is 2, and taking that off would unlock
        // it unpaid.
        TakeOff(unitID, GetEquiped(unit->unitName));
        item.state = State::equiped;
        SetEquiped(unit->unitName, next);
    }
    SaveData();
    DressPreview();
    UpdatePurchaseButtons();
}

void OutfitManager::PurchaseButtonClick(int unitID) {
    PlayClickSound();
    OutfitItemsUnit* unit = Unit(unitID);
    OutfitItemData* shown = unit != nullptr ? Shown(*unit) : nullptr;
    if (shown == nullptr) return;
    const int shownID = unit->equipedItemID;
    // Read before SetEquiped replaces it, as TakeOff needs the previous item.
    const int worn = GetEquiped(unit->unitName);
    if (GetPPState(unitID, shownID) == State::locked) {
        Economy* economy = Economy::instance();
        if (economy->money() < shown->price) {
            PlayNoMoneySound();
        } else {
            shown->state = State::equiped;
            economy->AddMoney(-shown->price);
            PlayPurchaseSound();
            UpdateMoneyText();
            SetPPState(unitID, shownID, State::equiped);
            SetEquiped(unit->unitName, shownID);
            // The item bought may be the one worn (a stored state lost): it stays worn.
            if (worn != shownID) TakeOff(unitID, worn);
        }
    }
    // Also reached after a refused purchase or a click on an owned item, where it stores the
    // states as they were.
    SaveData();
    DressPreview();
    UpdatePurchaseButtons();
}

void OutfitManager::OnOpenMenu() {
    LoadData();
    DressPreview();
    UpdatePurchaseButtons();
    if (previewStickman) previewCamera.Frame(&previewStickman->GetTransform());
}

void OutfitManager::OnCloseMenu() {
    LoadData();
    const IShopLevel* level = IShopLevel::Get();
    if (StickmanPhysicsController* ragdoll =
            level != nullptr ? level->GetPlayerRagdoll() : nullptr) {
        ApplySkinToStickmanModel(*ragdoll);
    }
    // Outside the test, so the camera is given back even when there is no ragdoll to dress.
    previewCamera.Release();
}

void OutfitManager::FadeAlpha(bool inOrOut, engine::GameObject* target) {
    game::FadeAlpha(inOrOut, target, GetGameObject(), UIFader::standartFadeInTime, fadeOutTime,
                    fadeExceptions, /*asGroup=*/true);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::OutfitManager, "OutfitManager")
