// The vehicle shop on level 0's real scene, worked through its own buttons: the fresh store,
// stepping through the catalogue, buying, nitro, and the window switching around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/services/PrefKeys.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/ui/ShopTestKit.h"

namespace {

namespace keys = game::PrefKeys;
using game::NitroPurchaseButtonState;
using game::OutfitPurchaseButtonState;
using shoptest::ShopLevel;

const std::vector<std::string> catalogue = {"Bike",        "Car",          "Cart",
                                            "RocketBoard", "MonsterTruck", "Dragster"};

std::string Text(const engine::Ref<engine::Text>& text) {
    return text ? text->text : std::string();
}

TEST(VehicleShop, AFreshStoreOwnsTheFirstVehicleAndALockedOneIsOnlyPreviewed) {
    ShopLevel level;
    ASSERT_TRUE(level.Start()) << engine::SceneLoader::LastFault();
    EXPECT_EQ(ShopLevel::Vehicle().GetGameObject().GetName(), "Bike");
    EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Bike")), 2) << "owned and in use";
    for (size_t i = 1; i < catalogue.size(); ++i)
        EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey(catalogue[i])), 0) << catalogue[i];
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::compositionId)), 0);

    level.OpenGarage();
    game::VehicleShop& shop = ShopLevel::Garage();
    EXPECT_EQ(ShopLevel::Manager().currentOpenedWindow, game::GameCanvasWindow::vehicle);
    EXPECT_FALSE(game::InGameCanvas::instance->GetGameObject().ActiveSelf());
    EXPECT_EQ(Text(shop.vehicleName), "Dirt Bike");
    EXPECT_EQ(Text(shop.vehiclePrice), "0 $");
    EXPECT_EQ(Text(shop.speedStat->valueText), "58");
    EXPECT_FLOAT_EQ(shop.speedStat->currentProgress, 58.0f / shop.maxSpeedValue);
    EXPECT_EQ(shop.vehiclePurchaseButton->state(), OutfitPurchaseButtonState::unlocked);
    EXPECT_EQ(shop.nitroPurchaseButton->state(), NitroPurchaseButtonState::locked);
    EXPECT_EQ(Text(shop.nitroPurchaseButton->priceText), "300$");
    // The live preview stands at the shop's anchor, and the camera frames it there.
    const engine::Vector3 anchor = shop.vehicleSpawnAnchor->Position();
    EXPECT_NEAR(ShopLevel::Vehicle().GetTransform().Position().x, anchor.x, 0.5f);
    level.RunSeconds(0.6f);
    const engine::Vector3 view = game::CameraFollow::instance->GetTransform().Position();
    EXPECT_NEAR(view.x, anchor.x + shop.previewCamera.offset.x, 0.05f);

    level.sounds.played.clear();
    level.Tap("Vehicle Shop/Next");
    EXPECT_EQ(ShopLevel::Vehicle().GetGameObject().GetName(), "Car") << "previewed";
    EXPECT_EQ(Text(shop.vehiclePrice), "1500 $");
    EXPECT_EQ(shop.vehiclePurchaseButton->state(), OutfitPurchaseButtonState::locked);
    EXPECT_EQ(Text(shop.nitroPurchaseButton->priceText), "500$");
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::compositionId)), 0) << "not taken into use";
    EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Car")), 0);

    level.Tap("Vehicle Shop/Previous");
    level.Tap("Vehicle Shop/Previous");  // the first vehicle is the end
    EXPECT_EQ(shop.equipedVehicleID, 0);
    EXPECT_EQ(level.sounds.Count("click"), 3);

    level.Back("Vehicle Shop");
    EXPECT_EQ(ShopLevel::Manager().currentOpenedWindow, game::GameCanvasWindow::inGame);
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
    game::VehicleController& ridden = ShopLevel::Vehicle();
    EXPECT_EQ(ridden.GetGameObject().GetName(), "Bike");
    EXPECT_GT(ridden.GetTransform().Position().x, anchor.x + 50.0f) << "back at the ramp's top";
    EXPECT_EQ(game::CameraFollow::instance->target(), ridden.cameraFollowTarget.Get());
}

// Buying: without the money only "no-money" and no key changes; with exactly the price, two taps
// in one frame still charge once, and the bought vehicle is the one in use.
TEST(VehicleShop, BuyingChargesOnceAndTakesTheVehicleIntoUse) {
    struct Case {
        int balance;
        bool bought;
    };
    for (const Case c : {Case{1499, false}, Case{1500, true}}) {
        SCOPED_TRACE(c.balance);
        ShopLevel level;
        ASSERT_TRUE(level.Start(c.balance));
        level.OpenGarage();
        level.Tap("Vehicle Shop/Next");
        const std::vector<std::string> watched = {keys::VehiclePurchaseKey("Bike"),
                                                  keys::VehiclePurchaseKey("Car"),
                                                  std::string(keys::compositionId),
                                                  std::string(keys::useNitro),
                                                  keys::UseNitroKey(1),
                                                  std::string(keys::money)};
        const std::vector<int> before = ShopLevel::Saved(watched);
        level.sounds.played.clear();

        level.Tap("Vehicle Shop/Panel/Buy", 2);
        if (!c.bought) {
            EXPECT_EQ(level.sounds.Count("no-money"), 2);
            EXPECT_EQ(level.sounds.Count("purchase"), 0);
            EXPECT_EQ(ShopLevel::Saved(watched), before) << "no key changes";
            EXPECT_EQ(ShopLevel::Balance(), c.balance);
            continue;
        }
        EXPECT_EQ(level.sounds.Count("purchase"), 1);
        EXPECT_EQ(ShopLevel::Balance(), 0);
        EXPECT_EQ(ShopLevel::Saved(std::string(keys::money)), 0);
        EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Car")), 2);
        EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Bike")), 1);
        EXPECT_EQ(ShopLevel::Saved(std::string(keys::compositionId)), 1);
        EXPECT_EQ(ShopLevel::Saved(std::string(keys::useNitro)), 0);
        EXPECT_EQ(ShopLevel::Saved(keys::UseNitroKey(1)), 0);
        // The second tap found the vehicle in use and rode it: the shop closed onto the ramp.
        level.RunSeconds(0.4f);
        EXPECT_EQ(ShopLevel::Manager().currentOpenedWindow, game::GameCanvasWindow::inGame);
        EXPECT_EQ(ShopLevel::Vehicle().GetGameObject().GetName(), "Car");
        // It closed while the camera still moved in: the camera goes back to following as soon
        // as it can.
        level.RunSeconds(1.0f);
        EXPECT_FALSE(game::CameraFollow::instance->currentState.has_value());
        EXPECT_EQ(game::CameraFollow::instance->target(),
                  ShopLevel::Vehicle().cameraFollowTarget.Get());
    }
}

// Stepping between owned vehicles takes each into use, and only one vehicle is ever in use,
// even when a locked one lay between them.
TEST(VehicleShop, SteppingBetweenOwnedVehiclesKeepsOneInUse) {
    ShopLevel level;
    engine::Preferences::SetInt(keys::VehiclePurchaseKey("Cart"), 1);
    ASSERT_TRUE(level.Start());
    level.OpenGarage();
    level.Tap("Vehicle Shop/Next");  // the car, locked
    level.Tap("Vehicle Shop/Next");  // the cart, owned
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::compositionId)), 2);
    EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Cart")), 2);
    EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Bike")), 1);
    EXPECT_EQ(ShopLevel::Saved(keys::VehiclePurchaseKey("Car")), 0);
    level.Back("Vehicle Shop");
    EXPECT_EQ(ShopLevel::Vehicle().GetGameObject().GetName(), "Cart");
    EXPECT_EQ(ShopLevel::Manager().VehicleShopWindow()->stats[2].purchaseState, 2);
}

// Nitro: bought for the vehicle in use, switched off and on, kept per vehicle, fitted to the
// vehicle spawned when the shop closes and fired only at full gas; a vehicle that takes none
// offers none.
TEST(VehicleShop, NitroIsBoughtSwitchedKeptPerVehicleAndFiresAtFullGas) {
    ShopLevel level;
    engine::Preferences::SetInt(keys::VehiclePurchaseKey("MonsterTruck"), 1);
    ASSERT_TRUE(level.Start(1000));
    level.OpenGarage();
    game::VehicleShop& shop = ShopLevel::Garage();
    level.Tap("Vehicle Shop/Panel/Nitro");
    EXPECT_EQ(ShopLevel::Balance(), 700);
    EXPECT_EQ(shop.nitroPurchaseButton->state(), NitroPurchaseButtonState::unlocked_used);
    EXPECT_EQ(ShopLevel::Saved(keys::VehicleNitroPurchasedKey(0)), 1);
    EXPECT_EQ(ShopLevel::Saved(keys::UseNitroKey(0)), 1);
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::useNitro)), 1);
    EXPECT_FALSE(ShopLevel::Vehicle().nitroUsed) << "the preview is not spawned again";

    level.Tap("Vehicle Shop/Panel/Nitro");
    EXPECT_EQ(shop.nitroPurchaseButton->state(), NitroPurchaseButtonState::unlocked_unused);
    EXPECT_EQ(ShopLevel::Saved(keys::UseNitroKey(0)), 0);
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::useNitro)), 0);
    level.Tap("Vehicle Shop/Panel/Nitro");
    EXPECT_EQ(ShopLevel::Saved(keys::UseNitroKey(0)), 1);
    EXPECT_EQ(ShopLevel::Balance(), 700) << "bought once";

    // The monster truck takes no nitro: its button only clicks. Taking it into use turns the
    // saved nitro off; going back to the bike turns the bike's on again.
    for (int i = 0; i < 4; ++i)
        level.Tap("Vehicle Shop/Next");
    EXPECT_EQ(shop.nitroPurchaseButton->state(), NitroPurchaseButtonState::unavailable);
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::useNitro)), 0);
    level.Tap("Vehicle Shop/Panel/Nitro");
    EXPECT_EQ(ShopLevel::Saved(keys::VehicleNitroPurchasedKey(4)), 0);
    EXPECT_EQ(ShopLevel::Balance(), 700);
    for (int i = 0; i < 4; ++i)
        level.Tap("Vehicle Shop/Previous");
    EXPECT_EQ(ShopLevel::Saved(std::string(keys::useNitro)), 1);
    EXPECT_EQ(ShopLevel::Saved(keys::UseNitroKey(4)), 0);

    level.Back("Vehicle Shop");
    game::VehicleController& bike = ShopLevel::Vehicle();
    ASSERT_EQ(bike.GetGameObject().GetName(), "Bike");
    EXPECT_TRUE(bike.nitroUsed);
    EXPECT_TRUE(bike.nitroParticle->GetGameObject().ActiveSelf());
    level.Frames(2);
    EXPECT_FALSE(bike.nitroParticle->emissionEnabled) << "no gas, no nitro";
    EXPECT_FLOAT_EQ(bike.CurrentMotorTorque(), 0.0f);

    engine::GameObject* gas = &game::InGameCanvas::instance->gasButton->GetGameObject();
    gametest::GameSession::Pointer(0, engine::PointerPhase::down, gas);
    level.Frames(3);
    EXPECT_TRUE(bike.nitroParticle->emissionEnabled);
    EXPECT_FLOAT_EQ(bike.CurrentMotorTorque(), bike.maxMotorTorque * bike.nitroModifier);
}

// On a Russian device the stat rows are named in Russian, in the font with Cyrillic letters.
TEST(VehicleShop, StatNamesSpeakTheDevicesLanguage) {
    engine::SetSystemLanguageOverride(engine::SystemLanguage::russian);
    ShopLevel level;
    const bool started = level.Start();
    if (started) level.OpenGarage();
    engine::SetSystemLanguageOverride(std::nullopt);
    ASSERT_TRUE(started);
    const game::VehicleShop& shop = ShopLevel::Garage();
    const std::pair<const game::VehicleStatDisplayer*, const char*> rows[] = {
        {shop.speedStat.Get(), "Скорость"},
        {shop.massStat.Get(), "Масса"},
        {shop.suspensionStat.Get(), "Подвеска"},
        {shop.powerStat.Get(), "Мощность"}};
    for (const auto& [row, word] : rows) {
        EXPECT_EQ(row->statNameText->text, word);
        ASSERT_NE(row->statNameText->font, nullptr);
        EXPECT_EQ(row->statNameText->font->Name(), "Russian");
    }
}

// The window manager: a shop opens only from the in-game interface; asking for the other shop
// while one is shown only clicks and keeps the banner hidden, and the back key's close goes
// back to the interface once.
TEST(VehicleShop, TheOtherShopWaitsAndTheBackKeyClosesTheOpenOne) {
    ShopLevel level;
    ASSERT_TRUE(level.Start());
    EXPECT_FALSE(ShopLevel::Manager().CloseOpenWindow()) << "no shop is open";
    level.OpenGarage();
    level.sounds.played.clear();
    ShopLevel::Manager().OpenOutfitWindow();
    level.RunSeconds(0.4f);
    EXPECT_EQ(level.sounds.played, std::vector<std::string>{"click"});
    EXPECT_EQ(ShopLevel::Manager().currentOpenedWindow, game::GameCanvasWindow::vehicle);
    EXPECT_FALSE(ShopLevel::Outfits().GetGameObject().ActiveSelf());
    EXPECT_TRUE(ShopLevel::Garage().GetGameObject().ActiveSelf());
    auto& ads = dynamic_cast<engine::BuiltInAdNetwork&>(
        level.engine.GetSystem<engine::AdService>().Network());
    EXPECT_FALSE(ads.IsBannerVisible());

    EXPECT_TRUE(ShopLevel::Manager().CloseOpenWindow());
    level.RunSeconds(0.4f);
    EXPECT_EQ(ShopLevel::Manager().currentOpenedWindow, game::GameCanvasWindow::inGame);
    EXPECT_TRUE(game::InGameCanvas::instance->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ShopLevel::Garage().GetGameObject().ActiveSelf());
    EXPECT_FALSE(ShopLevel::Manager().CloseOpenWindow());
}

}  // namespace
