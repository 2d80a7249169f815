/*
 * Drives the vehicle shop window by keeping three things in step: the entries in stats, the saved
 * preferences and the preview vehicle in the level. Opening the window loads the saved state,
 * points the level's spawn at the anchor and spawns a preview; closing it undoes this with the
 * saved vehicle. Button handlers write preferences first and then redraw from them, so the nitro
 * face and the saved data agree. In an entry, purchaseState 0 means not owned, 1 owned and 2 in
 * use. equipedVehicleID is the vehicle on show, which may be locked and so differ from the saved
 * one.
 */
#include "game/ui/VehicleShop.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/IShopLevel.h"
#include "game/ui/Localization.h"
#include "game/ui/UIFader.h"
#include "game/vehicles/VehicleManager.h"

namespace game {
namespace {

using engine::Preferences;

constexpr float fadeOutTime = 0.3f;

// Null when no level is registered. LoadData then takes the size of stats for the catalogue size,
// and SpawnPreview does nothing.
VehicleManager* LevelVehicles() {
    const IShopLevel* level = IShopLevel::Get();
    return level != nullptr ? level->GetVehicleManager() : nullptr;
}

// The id is returned as saved, without a range check, so callers pass it through Entry or compare
// it with maxVehicleID.
int SavedVehicleInUse() {
    return Preferences::GetInt(PrefKeys::compositionId, PrefKeys::compositionIdDefault);
}

// Purchase and switch have separate keys for each vehicle, so switching nitro off does not lose
// the purchase.
bool NitroBought(int vehicleID) {
    return Preferences::GetInt(PrefKeys::VehicleNitroPurchasedKey(vehicleID)) == 1;
}

bool NitroSwitchedOn(int vehicleID) {
    return Preferences::GetInt(PrefKeys::UseNitroKey(vehicleID)) == 1;
}

// A value of 120 with a full bar of 160 shows "120" and a bar at 0.75. LoadData has to run first,
// because it raises the full bar to at least the largest entry and so keeps the fraction at 1 or
// below.
void ShowStat(VehicleStatDisplayer* row, float value, float fullBar) {
    if (row == nullptr) return;
    row->SetValue(fmt::format("{:.0f}", value));
    row->SetProgress(value / fullBar);
}

}  // namespace

// The strings are the names by which content and messages reach these members, so they keep their
// spelling, "equipedVehicleID" included, even if a member is renamed.
void VehicleShop::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = VehicleShop;
    f.Field("vehicleSpawnAnchor", &C::vehicleSpawnAnchor)
        .Field("stats", &C::stats)
        .Field("equipedVehicleID", &C::equipedVehicleID)
        .Field("maxVehicleID", &C::maxVehicleID)
        .Field("vehicleName", &C::vehicleName)
        .Field("vehiclePrice", &C::vehiclePrice)
        .Field("moneyText", &C::moneyText)
        .Field("speedStat", &C::speedStat)
        .Field("massStat", &C::massStat)
        .Field("suspensionStat", &C::suspensionStat)
        .Field("powerStat", &C::powerStat)
        .Field("maxSpeedValue", &C::maxSpeedValue)
        .Field("maxMassValue", &C::maxMassValue)
        .Field("maxSuspensionValue", &C::maxSuspensionValue)
        .Field("maxPowerValue", &C::maxPowerValue)
        .Field("nitroPurchaseButton", &C::nitroPurchaseButton)
        .Field("vehiclePurchaseButton", &C::vehiclePurchaseButton)
        .Field("fadeExceptions", &C::fadeExceptions)
        .Field("previewCamera", &C::previewCamera)
        .Message("SwitchVehicle", &C::SwitchVehicle)
        .Message("PreviousVehicle", &C::PreviousVehicle)
        .Message("NextVehicle", &C::NextVehicle)
        .Message("PurchaseButtonClick", &C::PurchaseButtonClick)
        .Message("NitroButtonClick", &C::NitroButtonClick);
}

// Only Russian replaces the stat labels and their font; in other languages the rows keep what they
// already have.
void VehicleShop::Awake() {
    if (!Localization::IsRussian()) return;
    const auto russian = engine::SystemLanguage::russian;
    const auto font = Localization::GetFont(russian);
    const std::pair<VehicleStatDisplayer*, const char*> rows[] = {
        {speedStat.Get(), "SpeedStat"},
        {massStat.Get(), "MassStat"},
        {suspensionStat.Get(), "SuspensionStat"},
        {powerStat.Get(), "PowerStat"}};
    for (const auto& [row, word] : rows) {
        if (row != nullptr) row->SetStatText(Localization::GetWord(word, russian), font);
    }
}

// The range check lets callers pass a saved id or an empty list without testing first. The pointer
// aims into stats, so it holds only until the vector is resized.
VehicleStats* VehicleShop::Entry(int id) {
    if (id < 0 || id >= static_cast<int>(stats.size())) return nullptr;
    return &stats[static_cast<size_t>(id)];
}

// Brings the saved state into the entries and repairs what does not fit. It must run before
// SaveData, which would otherwise write the entries' unloaded purchase states over the saved ones.
void VehicleShop::LoadData() {
    const VehicleManager* manager = LevelVehicles();
    const int catalogue = manager != nullptr ? static_cast<int>(manager->presets.size())
                                             : static_cast<int>(stats.size());
    // A mismatch is logged and the shop carries on with the shorter list: 5 entries against 6
    // presets give maxVehicleID 5, so ids 0 to 4 can be browsed.
    if (catalogue != static_cast<int>(stats.size())) {
        engine::Log::Errorf("Vehicle shop: {} entries for a catalogue of {} vehicles", stats.size(),
                            catalogue);
    }
    // Only vehicles with an entry and a preset can be shown.
    maxVehicleID = std::min(catalogue, static_cast<int>(stats.size()));
    equipedVehicleID = SavedVehicleInUse();
    // An empty list makes maxVehicleID 0, so every id fails here and 0 is used, for which Entry
    // returns null. The fallback changes the member only; the saved id stays as it was.
    if (equipedVehicleID < 0 || equipedVehicleID >= maxVehicleID) {
        engine::Log::Errorf(
            "Vehicle shop: the saved vehicle {} is not in the shop; vehicle 0 is shown",
            equipedVehicleID);
        equipedVehicleID = 0;
    }
    // Keeps the rule that nitro is not switched on for the shown vehicle unless it takes nitro and
    // the nitro was bought.
    if (VehicleStats* e = Entry(equipedVehicleID);
        e != nullptr && (!e->canUseNitro || !NitroBought(equipedVehicleID))) {
        Preferences::SetInt(PrefKeys::UseNitroKey(equipedVehicleID), 0);
        e->usesNitro = false;
    }
    if (!stats.empty()) {
        // The first vehicle is owned from the start, and in use while nothing else was saved.
        const std::string first = PrefKeys::VehiclePurchaseKey(stats.front().vehicleName);
        // This comes before the loop below, which then reads the 2 just written into the first
        // entry.
        if (Preferences::GetInt(first, PrefKeys::purchaseStateDefault) == 0) {
            Preferences::SetInt(first, 2);
        }
    }
    for (VehicleStats& e : stats) {
        e.purchaseState = Preferences::GetInt(PrefKeys::VehiclePurchaseKey(e.vehicleName),
                                              PrefKeys::purchaseStateDefault);
        // The maxima only grow. A full bar of 200 from content stays 200 for entries of 120 and
        // 160, while one of 0 becomes 160.
        maxSpeedValue = std::max(maxSpeedValue, e.speed);
        maxMassValue = std::max(maxMassValue, e.mass);
        maxSuspensionValue = std::max(maxSuspensionValue, e.suspension);
        maxPowerValue = std::max(maxPowerValue, e.power);
    }
    Preferences::Save();
}

// Writes purchase states only. The vehicle in use and the nitro keys are set by the handlers that
// change them, and the Save here stores those too.
void VehicleShop::SaveData() {
    for (const VehicleStats& e : stats) {
        Preferences::SetInt(PrefKeys::VehiclePurchaseKey(e.vehicleName), e.purchaseState);
    }
    Preferences::Save();
}

// Nitro is read from the preferences and not from the entry, so a handler must set its keys before
// calling this. An id outside the list leaves the whole display, money included, untouched.
void VehicleShop::UpdateVehicleStats() {
    const VehicleStats* e = Entry(equipedVehicleID);
    if (e == nullptr) return;
    if (vehicleName) vehicleName->text = e->vehicleDisplayName;
    ShowStat(speedStat.Get(), e->speed, maxSpeedValue);
    ShowStat(massStat.Get(), e->mass, maxMassValue);
    ShowStat(suspensionStat.Get(), e->suspension, maxSuspensionValue);
    ShowStat(powerStat.Get(), e->power, maxPowerValue);
    if (vehiclePrice) vehiclePrice->text = fmt::format("{} $", e->price);
    if (NitroPurchaseButton* nitro = nitroPurchaseButton.Get()) {
        if (!e->canUseNitro) {
            nitro->state(NitroPurchaseButtonState::unavailable);
        } else if (NitroBought(equipedVehicleID)) {
            nitro->state(NitroSwitchedOn(equipedVehicleID)
                             ? NitroPurchaseButtonState::unlocked_used
                             : NitroPurchaseButtonState::unlocked_unused);
        } else {
            nitro->state(NitroPurchaseButtonState::locked);
            nitro->SetButtonText(fmt::format("{}$", e->nitroPrice));
        }
    }
    if (OutfitPurchaseButton* purchase = vehiclePurchaseButton.Get()) {
        // Owned and in use share one face. A state other than 0, 1 or 2 leaves the button as it
        // was.
        if (e->purchaseState == 1 || e->purchaseState == 2) {
            purchase->state(OutfitPurchaseButtonState::unlocked);
        } else if (e->purchaseState == 0) {
            purchase->state(OutfitPurchaseButtonState::locked);
        }
    }
    UpdateMoneyText();
}

void VehicleShop::UpdateMoneyText() {
    if (moneyText) moneyText->text = Economy::instance()->GetMoneyFormated();
}

// Stepping onto an owned vehicle takes it into use at once. A locked one is only previewed, and
// the saved vehicle stays in use.
void VehicleShop::SwitchVehicle(int direction) {
    const int old = equipedVehicleID;
    // The ends do not wrap: with 3 vehicles, a step of 1 from id 2 stays at 2. The inner max keeps
    // the upper bound at 0 for an empty catalogue, since std::clamp needs a lower bound no greater
    // than the upper.
    const int next = std::clamp(old + direction, 0, std::max(maxVehicleID - 1, 0));
    equipedVehicleID = next;
    VehicleStats* e = Entry(next);
    if (next != old && e != nullptr) {
        if (e->purchaseState > 0) {
            // The vehicle in use until now is merely owned from here on. (Demoting the entry
            // shown before would leave it in use when the player stepped over a locked one.)
            const int inUse = SavedVehicleInUse();
            // Say 0 is in use, 1 is locked and 2 is owned. Stepping to 1 changes no state;
            // stepping on to 2 gives old 1 and inUse 0, and only 0 is demoted because 1 is not at
            // state 2. inUse must be read before compositionId is overwritten below.
            for (const int id : {old, inUse}) {
                VehicleStats* before = Entry(id);
                if (before != nullptr && id != next && before->purchaseState == 2) {
                    before->purchaseState = 1;
                }
            }
            Preferences::SetInt(PrefKeys::compositionId, next);
            e->purchaseState = 2;
            // useNitro is one key shared by all vehicles, so it is set again from the new
            // vehicle's own switch whenever the vehicle in use changes.
            Preferences::SetInt(PrefKeys::useNitro,
                                e->canUseNitro && NitroSwitchedOn(next) ? 1 : 0);
        }
        // Only a real change respawns the preview; pressing an arrow at the end of the list keeps
        // the current one.
        SpawnPreview(next, true);
    }
    PlayClickSound();
    UpdateVehicleStats();
    SaveData();
}

// State 0 tries to buy, state 2 opens the in-game window, and anything else only plays the click.
void VehicleShop::PurchaseButtonClick() {
    // Read up front, because the purchase overwrites this key before the old vehicle is demoted.
    const int previous = SavedVehicleInUse();
    VehicleStats* e = Entry(equipedVehicleID);
    if (e != nullptr && e->purchaseState == 2) {
        if (CanvasManager* manager = CanvasManager::instance.Get()) manager->OpenInGameWindow();
    } else if (e != nullptr && e->purchaseState == 0) {
        Economy* economy = Economy::instance();
        // A balance equal to the price is enough: 500 against a price of 500 buys the vehicle and
        // leaves 0.
        if (economy->money() < e->price) {
            PlayNoMoneySound();
        } else {
            economy->AddMoney(-e->price);
            PlayPurchaseSound();
            UpdateMoneyText();
            Preferences::SetInt(PrefKeys::compositionId, equipedVehicleID);
            e->purchaseState = 2;
            if (VehicleStats* before = Entry(previous);
                before != nullptr && previous != equipedVehicleID) {
                before->purchaseState = 1;
            }
            // A new vehicle starts with nitro off. Clearing the shared key as well keeps the
            // previous vehicle's nitro from carrying over to it.
            if (e->canUseNitro) Preferences::SetInt(PrefKeys::UseNitroKey(equipedVehicleID), 0);
            Preferences::SetInt(PrefKeys::useNitro, 0);
        }
        SaveData();
        UpdateVehicleStats();
    }
    PlayClickSound();
}

// Requiring state 2 means the shared useNitro key is written here only for the vehicle in use. For
// a locked vehicle the click just refreshes the display and plays its sound.
void VehicleShop::NitroButtonClick() {
    VehicleStats* e = Entry(equipedVehicleID);
    if (e != nullptr && e->canUseNitro && e->purchaseState == 2) {
        const int id = equipedVehicleID;
        if (Preferences::GetInt(PrefKeys::VehicleNitroPurchasedKey(id)) != 0) {
            // Flips the saved switch; the entry, the vehicle's key and the shared key are then set
            // together so that they agree.
            const int on = Preferences::GetInt(PrefKeys::UseNitroKey(id)) != 0 ? 0 : 1;
            e->usesNitro = on == 1;
            Preferences::SetInt(PrefKeys::UseNitroKey(id), on);
            Preferences::SetInt(PrefKeys::useNitro, on);
        } else {
            Economy* economy = Economy::instance();
            if (economy->money() < e->nitroPrice) {
                PlayNoMoneySound();
            } else {
                economy->AddMoney(-e->nitroPrice);
                PlayPurchaseSound();
                UpdateMoneyText();
                // Buying also switches the nitro on, so the next click on this vehicle switches it
                // off.
                Preferences::SetInt(PrefKeys::VehicleNitroPurchasedKey(id), 1);
                e->usesNitro = true;
                Preferences::SetInt(PrefKeys::UseNitroKey(id), 1);
                Preferences::SetInt(PrefKeys::useNitro, 1);
            }
        }
    }
    // Purchase states do not change in this handler, so storing the preferences is enough and
    // SaveData is not needed.
    Preferences::Save();
    UpdateVehicleStats();
    PlayClickSound();
}

void VehicleShop::SpawnPreview(int vehicleID, bool previewMode) {
    if (VehicleManager* manager = LevelVehicles()) {
        manager->SpawnCurrentVehicleComposition(vehicleID, previewMode);
    }
}

// The order matters: LoadData settles which vehicle is shown, and the anchor is set as spawn point
// before the preview is spawned.
void VehicleShop::OnOpenWindow() {
    LoadData();
    if (IShopLevel* level = IShopLevel::Get())
        level->SetVehicleSpawnPoint(vehicleSpawnAnchor.Get());
    SpawnPreview(equipedVehicleID, true);
    UpdateVehicleStats();
    previewCamera.Frame(vehicleSpawnAnchor.Get());
}

// The spawn point is cleared before the respawn, so the vehicle does not return to the shop's
// anchor. Spawning the saved id replaces a locked vehicle that was merely being looked at.
void VehicleShop::OnCloseWindow() {
    if (IShopLevel* level = IShopLevel::Get()) level->SetVehicleSpawnPoint(nullptr);
    SpawnPreview(SavedVehicleInUse(), false);
    SaveData();
    previewCamera.Release();
}

void VehicleShop::FadeAlpha(bool inOrOut, engine::GameObject* target) {
    // The game:: prefix is needed because the member of the same name hides the free function.
    game::FadeAlpha(inOrOut, target, GetGameObject(), UIFader::standartFadeInTime, fadeOutTime,
                    fadeExceptions, /*asGroup=*/true);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleShop, "VehicleShop")
