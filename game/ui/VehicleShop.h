#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/outfits/OutfitPurchaseButton.h"
#include "game/ui/IShopWindow.h"
#include "game/ui/ShopPreviewCamera.h"
#include "game/vehicles/NitroPurchaseButton.h"
#include "game/vehicles/VehicleStatDisplayer.h"
#include "game/vehicles/VehicleStats.h"

namespace game {

// The vehicle shop, a window of the level scene opened from the in-game interface before a run.
// It shows one vehicle of the catalogue at a time as a live preview at its anchor, with its name,
// price and four stat bars; the arrows step through the catalogue, one button buys the vehicle
// or takes it into use, the other buys its nitro or switches the bought nitro on and off.
// Ownership, the vehicle in use and nitro are saved, and the vehicle spawner reads them.
class VehicleShop : public engine::Behaviour, public IShopWindow {
public:
    engine::Ref<engine::Transform> vehicleSpawnAnchor;
    // One entry per vehicle, in the order of the vehicle manager's presets.
    std::vector<VehicleStats> stats;
    int equipedVehicleID = 0;
    int maxVehicleID = 0;
    engine::Ref<engine::Text> vehicleName;
    engine::Ref<engine::Text> vehiclePrice;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<VehicleStatDisplayer> speedStat;
    engine::Ref<VehicleStatDisplayer> massStat;
    engine::Ref<VehicleStatDisplayer> suspensionStat;
    engine::Ref<VehicleStatDisplayer> powerStat;
    // Full bars; raised to the largest entry values when the data is loaded.
    float maxSpeedValue = 0.0f;
    float maxMassValue = 0.0f;
    float maxSuspensionValue = 0.0f;
    float maxPowerValue = 0.0f;
    engine::Ref<NitroPurchaseButton> nitroPurchaseButton;
    // Only its state is driven; its texts are content.
    engine::Ref<OutfitPurchaseButton> vehiclePurchaseButton;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;
    // The camera frames the preview at the anchor while the shop is open.
    ShopPreviewCamera previewCamera;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;

    void LoadData();
    void SaveData();
    void UpdateVehicleStats();
    void UpdateMoneyText();
    void SwitchVehicle(int direction);
    void PurchaseButtonClick();
    void NitroButtonClick();
    void OnOpenWindow();
    void OnCloseWindow();
    void FadeAlpha(bool inOrOut, engine::GameObject* target);
    // The arrows.
    void PreviousVehicle() { SwitchVehicle(-1); }
    void NextVehicle() { SwitchVehicle(1); }

    // IShopWindow
    void OnWindowOpen() override { OnOpenWindow(); }
    void OnWindowClose() override { OnCloseWindow(); }
    void ShowMoneyText() override { UpdateMoneyText(); }
    void FadeAlpha(bool inOrOut) override { FadeAlpha(inOrOut, nullptr); }

private:
    // The entry at id, or null outside the list.
    VehicleStats* Entry(int id);
    void SpawnPreview(int vehicleID, bool previewMode);
};

}  // namespace game
