/*
 * Switches between the in-game interface and the two shops, with currentOpenedWindow as the single
 * record of which is showing. A shop opens only from the in-game state and closing returns there,
 * so one shop never leads straight to the other. Each switch notifies the shop, fades both sides
 * and then updates the state. The same object also pays out coins for rewarded videos and reports
 * the window, vehicle and outfit for the run's summary.
 */
#include "game/ui/CanvasManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/outfits/OutfitItem.h"
#include "game/services/AdsManager.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/IShopLevel.h"
#include "game/ui/IShopWindow.h"
#include "game/ui/OutfitManager.h"
#include "game/ui/VehicleShop.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleManager.h"

namespace game {
namespace {

constexpr float fadeInTime = 0.2f;
constexpr float fadeOutTime = 0.3f;

// Finds the shop by interface rather than by concrete class, so both shops can be handled alike.
// Null means no object or no such component, and callers then fade the object themselves.
IShopWindow* ShopOf(engine::GameObject* root) {
    if (root == nullptr) return nullptr;
    for (const auto& c : root->Components()) {
        if (auto* shop = dynamic_cast<IShopWindow*>(c.get())) return shop;
    }
    return nullptr;
}

}  // namespace

void CanvasManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("currentOpenedWindow", &CanvasManager::currentOpenedWindow)
        .Field("inGameCanvas", &CanvasManager::inGameCanvas)
        .Field("outfitManager", &CanvasManager::outfitManager)
        .Field("vehicleShop", &CanvasManager::vehicleShop)
        .Field("fadeExceptions", &CanvasManager::fadeExceptions)
        .Message("OpenVehicleShop", &CanvasManager::OpenVehicleShop)
        .Message("OpenOutfitWindow", &CanvasManager::OpenOutfitWindow)
        .Message("OpenInGameWindow", &CanvasManager::OpenInGameWindow)
        .Message("GetCoinsForRewarded", &CanvasManager::GetCoinsForRewarded);
}

void CanvasManager::Awake() {
    // If several managers wake, the last one becomes the instance.
    instance.Reset(this);
}

void CanvasManager::Start() {
    // A shop button with no shop behind it would swap the interface for an empty window: the
    // buttons wait for their shops.
    if (!outfitManager && !vehicleShop && inGameCanvas && inGameCanvas->outfitMenuButton) {
        inGameCanvas->outfitMenuButton->SetActive(false);
    }
}

void CanvasManager::LateUpdate() {
    // Windows on top (the dialog, a full-screen ad) take the back key first, in their Update.
    if (!engine::Input::GetBackKeyDown()) return;
    // The key is taken in each case, even when there is no in-game canvas to pass it to.
    engine::Input::TakeBackKey();
    if (currentOpenedWindow != GameCanvasWindow::inGame) {
        OpenInGameWindow();
    } else if (inGameCanvas) {
        inGameCanvas->BackKey();
    }
}

void CanvasManager::FadeAlpha(bool inOrOut, engine::GameObject* target) {
    // The game:: prefix is needed: inside the class, the member of the same name hides the free
    // function.
    game::FadeAlpha(inOrOut, target, GetGameObject(), fadeInTime, fadeOutTime, fadeExceptions,
                    /*asGroup=*/true);
}

void CanvasManager::OpenShop(engine::GameObject* shop, GameCanvasWindow window) {
    PlayClickSound();
    if (shop == nullptr) {
        engine::Log::Warning("Window manager: the level has no such shop; the interface stays");
    } else if (currentOpenedWindow == GameCanvasWindow::inGame) {
        // Reached only from the in-game state. A request made while a shop is open plays the click
        // but leaves the windows as they are, so two shops can't be shown at once.
        IShopWindow* handler = ShopOf(shop);
        // The shop hears of the opening before either fade is started.
        if (handler != nullptr) handler->OnWindowOpen();
        if (inGameCanvas) inGameCanvas->FadeAlpha(false, nullptr);
        if (handler != nullptr) {
            handler->FadeAlpha(true);
            handler->ShowMoneyText();
        } else {
            // An object without a shop component is still shown, through the manager's own fade,
            // but gets no open or close calls and no money text.
            FadeAlpha(true, shop);
        }
        currentOpenedWindow = window;
    }
    if (AdsManager* ads = AdsManager::instance()) ads->HideBanner();
}

void CanvasManager::OpenVehicleShop() {
    OpenShop(vehicleShop.Get(), GameCanvasWindow::vehicle);
}

void CanvasManager::OpenOutfitWindow() {
    OpenShop(outfitManager.Get(), GameCanvasWindow::outfit);
}

void CanvasManager::OpenInGameWindow() {
    PlayClickSound();
    engine::GameObject* shop = nullptr;
    // The shop to close is worked out from the state, so this must come before the state is set
    // back to inGame below.
    if (currentOpenedWindow == GameCanvasWindow::vehicle) shop = vehicleShop.Get();
    if (currentOpenedWindow == GameCanvasWindow::outfit) shop = outfitManager.Get();
    if (currentOpenedWindow != GameCanvasWindow::inGame) {
        IShopWindow* handler = ShopOf(shop);
        // Mirrors the order in OpenShop: the shop is told first, then the in-game canvas fades in
        // and the shop fades out.
        if (handler != nullptr) handler->OnWindowClose();
        if (inGameCanvas) {
            inGameCanvas->FadeAlpha(true, nullptr);
            // The balance may have changed while the shop was open, so the text is refreshed on
            // return.
            inGameCanvas->ShowMoneyText();
        }
        if (handler != nullptr) {
            handler->FadeAlpha(false);
        } else {
            FadeAlpha(false, shop);
        }
        currentOpenedWindow = GameCanvasWindow::inGame;
    }
    // Runs even when the in-game interface was already showing and nothing had to be closed.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowBanner();
}

VehicleShop* CanvasManager::VehicleShopWindow() const {
    // Null covers both a missing shop object and one that lacks the component, so callers need a
    // single test. OutfitShop works the same way.
    return vehicleShop ? vehicleShop->GetComponent<VehicleShop>() : nullptr;
}

OutfitManager* CanvasManager::OutfitShop() const {
    return outfitManager ? outfitManager->GetComponent<OutfitManager>() : nullptr;
}

bool CanvasManager::CloseOpenWindow() {
    // Tells the caller whether there was a shop to close; with none open, no click is played and
    // the banner isn't touched.
    if (currentOpenedWindow == GameCanvasWindow::inGame) return false;
    OpenInGameWindow();
    return true;
}

void CanvasManager::GetCoinsForRewarded() {
    AdsManager* ads = AdsManager::instance();
    if (ads == nullptr) {
        // No ads manager is handled like an unrewarded video, so the player gets the same notice.
        IsGetRewared(false);
        return;
    }
    // The answer can arrive after this object is destroyed. The callback therefore holds a
    // reference it can test, where a bare this could dangle.
    engine::Ref<CanvasManager> self(this);
    ads->ShowVideoRewared([self](bool rewarded) {
        if (self) self->IsGetRewared(rewarded);
    });
}

void CanvasManager::IsGetRewared(bool rewarded) {
    if (!rewarded) {
        ShowNotification("Error!");
        return;
    }
    // The amount is read when the reward arrives, not when the video was requested.
    const int coins =
        engine::Preferences::GetInt(PrefKeys::rewardedMoney, PrefKeys::rewardedMoneyDefault);
    // The money is added before the canvas is touched, so the text drawn below comes after the
    // change, and the coins are paid even with no canvas.
    Economy::instance()->AddMoney(coins);
    if (inGameCanvas) {
        inGameCanvas->ShowRewardedCoinsAnimation(coins);
        inGameCanvas->ShowMoneyText();
    }
}

void CanvasManager::Report(nlohmann::json& summary) const {
    // The enum's name table is searched backwards, from value to name, so the summary holds
    // readable text.
    for (const auto& [name, value] : engine::EnumNames<GameCanvasWindow>::Names()) {
        if (value == currentOpenedWindow) summary["window"] = name;
    }
    const IShopLevel* level = IShopLevel::Get();
    // Without a level the summary still has its window entry, but no vehicle or outfit.
    if (level == nullptr) return;
    const VehicleManager* vehicles = level->GetVehicleManager();
    if (const VehicleController* vehicle = vehicles ? vehicles->currentVehicle.Get() : nullptr) {
        summary["vehicle"] = {{"name", vehicle->GetGameObject().GetName()},
                              {"nitro", vehicle->nitroUsed}};
    }
    if (const StickmanPhysicsController* ragdoll = level->GetPlayerRagdoll()) {
        // Built before the loop so that a ragdoll wearing nothing reports an empty list, while a
        // missing ragdoll leaves the key out.
        nlohmann::json worn = nlohmann::json::array();
        for (const auto& item : ragdoll->GetCurrentEquipedItems()) {
            if (item) worn.push_back(item->GetGameObject().GetName());
        }
        summary["outfit"] = worn;
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CanvasManager, "CanvasManager")
