// The outfit shop on level 0's real scene, worked through its own buttons, and the outfit the
// player's ragdoll wears from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/MapEditorManager.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/outfits/OutfitTestKit.h"
#include "tests/game/ui/ShopTestKit.h"

namespace {

namespace keys = game::PrefKeys;
using game::OutfitItemPurchaseState;
using game::OutfitPurchaseButtonState;
using outfittest::SpriteNode;
using outfittest::WornPieces;
using shoptest::ShopLevel;

// In the order of the shop's itemUnits and purchaseButtons, so one index serves all three.
const char* const units[] = {"head", "body", "legs"};

// A null holder and empty slots add no name, so the result lists just the pieces worn, in the
// holder's order. Units wearing their free item are absent from it.
std::vector<std::string> Worn(const game::IStickmanSkeletonHolder* holder) {
    std::vector<std::string> names;
    if (holder == nullptr) return names;
    for (const auto& item : holder->GetCurrentEquipedItems()) {
        if (item) names.push_back(item->GetGameObject().GetName());
    }
    return names;
}

// An unset reference reads as an empty string, so a missing label fails a comparison instead of
// crashing the test.
std::string Text(const engine::Ref<engine::Text>& text) {
    return text ? text->text : std::string();
}

TEST(OutfitShop, AFreshStoreWearsTheFirstItemOfEveryUnit) {
    ShopLevel level;
    ASSERT_TRUE(level.Start()) << engine::SceneLoader::LastFault();
    level.OpenOutfits();
    const game::OutfitManager& shop = ShopLevel::Outfits();
    ASSERT_EQ(shop.itemUnits.size(), 3u);
    for (size_t u = 0; u < 3; ++u) {
        const game::OutfitItemsUnit& unit = shop.itemUnits[u];
        SCOPED_TRACE(unit.unitName);
        EXPECT_EQ(unit.unitName, units[u]);
        EXPECT_EQ(unit.equipedItemID, 0);
        // maxItemID is used as a count: valid items run from 0 to maxItemID - 1, as the loop below
        // does.
        EXPECT_GE(unit.maxItemID, 7) << "six items to buy after the free one";
        EXPECT_EQ(unit.items[0].state, OutfitItemPurchaseState::equiped);
        for (int i = 1; i < unit.maxItemID; ++i) {
            EXPECT_EQ(unit.items[static_cast<size_t>(i)].state, OutfitItemPurchaseState::locked);
            // Each price is compared with the one before it, starting with item 1 against the free
            // item 0.
            EXPECT_GT(unit.items[static_cast<size_t>(i)].price,
                      unit.items[static_cast<size_t>(i - 1)].price)
                << "prices rise with the look";
        }
        // The button describes the item on show, here the free one already owned, so it is
        // unlocked although the rest of the unit is locked.
        EXPECT_EQ(shop.purchaseButtons[u]->state(), OutfitPurchaseButtonState::unlocked);
        EXPECT_EQ(ShopLevel::Saved(keys::EquipedKey(units[u])), 0);
    }
    EXPECT_TRUE(Worn(ShopLevel::PlayerRagdoll()).empty()) << "the free items wear nothing";
    EXPECT_TRUE(Worn(shop.previewStickman.Get()).empty());
}

// A locked item is tried on the preview and priced on its button; the saved outfit stays, and
// closing the shop dresses the player in the worn item, not the one shown.
TEST(OutfitShop, ALockedItemIsOnlyTriedOn) {
    ShopLevel level;
    ASSERT_TRUE(level.Start());
    level.OpenOutfits();
    game::OutfitManager& shop = ShopLevel::Outfits();
    // One step from the free item 0 to item 1, the cap, which is locked and costs 100.
    level.Tap("Outfit Shop/Panel/Head Next");
    EXPECT_EQ(Worn(shop.previewStickman.Get()), std::vector<std::string>{"Cap"});
    const game::OutfitPurchaseButton& button = *shop.purchaseButtons[0];
    EXPECT_EQ(button.state(), OutfitPurchaseButtonState::locked);
    EXPECT_EQ(Text(button.lockedText), "Cap");
    EXPECT_EQ(Text(button.lockedTextPrice), "100 $");
    // Trying on changes the preview only. The saved choice is still item 0, and the cap's own
    // state stays 0, locked.
    EXPECT_EQ(ShopLevel::Saved(keys::EquipedKey("head")), 0);
    EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 0)), 2) << "saved as worn";
    EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 1)), 0);

    level.Back("Outfit Shop");
    EXPECT_TRUE(Worn(ShopLevel::PlayerRagdoll()).empty());
    EXPECT_EQ(shop.itemUnits[0].equipedItemID, 0) << "the shown item returns to the worn one";
}

// Buying: without the money only "no-money" and no key changes; with exactly the price, two taps
// in one frame still charge once; the bought item is worn, and stepping back swaps the two.
TEST(OutfitShop, BuyingChargesOnceAndSteppingBetweenOwnedItemsSwapsThem) {
    struct Case {
        int balance;
        bool bought;
    };
    // The cap costs 100, so the cases are one short of the price and exactly the price. Each pass
    // starts its own level with its own balance.
    for (const Case c : {Case{99, false}, Case{100, true}}) {
        SCOPED_TRACE(c.balance);
        ShopLevel level;
        ASSERT_TRUE(level.Start(c.balance));
        level.OpenOutfits();
        level.Tap("Outfit Shop/Panel/Head Next");
        const std::vector<std::string> watched = {
            keys::EquipedKey("head"), keys::OutfitItemStateKey("head", 0),
            keys::OutfitItemStateKey("head", 1), std::string(keys::money)};
        // Taken after the step to the cap and before the taps, so any difference afterwards comes
        // from the purchase button alone.
        const std::vector<int> before = ShopLevel::Saved(watched);
        level.sounds.played.clear();

        level.Tap("Outfit Shop/Panel/Head Button", 2);
        if (!c.bought) {
            // Both taps are refused separately, so the sound is expected twice.
            EXPECT_EQ(level.sounds.Count("no-money"), 2);
            EXPECT_EQ(ShopLevel::Saved(watched), before) << "no key changes";
            EXPECT_EQ(ShopLevel::Balance(), c.balance);
            continue;
        }
        // The first tap buys; the second finds the cap already owned and only clicks.
        EXPECT_EQ(level.sounds.Count("purchase"), 1);
        EXPECT_EQ(level.sounds.Count("click"), 2);
        EXPECT_EQ(ShopLevel::Balance(), 0);
        EXPECT_EQ(ShopLevel::Saved(std::string(keys::money)), 0);
        EXPECT_EQ(ShopLevel::Saved(keys::EquipedKey("head")), 1);
        // Saved states are 0 for locked, 1 for owned and 2 for worn. Wearing the cap therefore
        // moves it to 2 and puts the free item back to 1, leaving one worn item in the unit.
        EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 1)), 2);
        EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 0)), 1);
        EXPECT_EQ(ShopLevel::Outfits().purchaseButtons[0]->state(),
                  OutfitPurchaseButtonState::unlocked);

        // Stepping onto an owned item wears it at once, without a press of the purchase button,
        // and saves both states.
        level.Tap("Outfit Shop/Panel/Head Previous");
        EXPECT_EQ(ShopLevel::Saved(keys::EquipedKey("head")), 0);
        EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 0)), 2);
        EXPECT_EQ(ShopLevel::Saved(keys::OutfitItemStateKey("head", 1)), 1);
        level.Tap("Outfit Shop/Panel/Head Next");
        EXPECT_EQ(ShopLevel::Saved(keys::EquipedKey("head")), 1);
        EXPECT_EQ(ShopLevel::Balance(), 0) << "owned items are not paid again";
        level.Back("Outfit Shop");
        EXPECT_EQ(Worn(ShopLevel::PlayerRagdoll()), std::vector<std::string>{"Cap"});
    }
}

// The player's ragdoll wears the saved outfit once the level spawns its vehicle, again after
// the outfit shop and after the garage respawned the vehicle, and keeps it through the throw:
// every piece hangs under its physical limb. A limb a piece hid shows again when it comes off.
TEST(OutfitShop, ThePlayerWearsTheSavedOutfitFromTheSpawnThroughTheThrow) {
    ShopLevel level;
    // The keys are written before Start, because the outfit is put on when the level spawns the
    // vehicle. Each unit needs two of them: the worn item's number and state 2 for that item.
    const std::pair<const char*, int> saved[] = {{"head", 4}, {"body", 1}, {"legs", 2}};
    for (const auto& [unit, item] : saved) {
        engine::Preferences::SetInt(keys::EquipedKey(unit), item);
        engine::Preferences::SetInt(keys::OutfitItemStateKey(unit, item), 2);
    }
    ASSERT_TRUE(level.Start());
    game::StickmanPhysicsController* ragdoll = ShopLevel::PlayerRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(Worn(ragdoll), (std::vector<std::string>{"RacingHelmet", "TShirt", "Shorts"}));
    // One piece hangs on each covered limb: 1 for the helmet, 7 for the shirt and 6 for the
    // shorts, 14 in all.
    EXPECT_EQ(WornPieces(*ragdoll).size(), 1u + 7u + 6u) << "a shirt takes seven limbs";
    // Fetches the ragdoll anew on each call, so it does not depend on the pointer held by the
    // test.
    auto headSprite = [&] {
        return SpriteNode(*ShopLevel::PlayerRagdoll(), "head")
            ->GetGameObject()
            .GetComponent<engine::SpriteRenderer>()
            ->IsEnabled();
    };
    EXPECT_FALSE(headSprite()) << "under the full-face helmet";

    level.OpenOutfits();
    // From item 4, four steps pass items 3, 2 and 1, which are locked and only tried on, and end
    // on item 0, which is owned and so replaces the helmet.
    for (int i = 0; i < 4; ++i)
        level.Tap("Outfit Shop/Panel/Head Previous");  // over locked ones to the free item
    level.Back("Outfit Shop");
    EXPECT_EQ(Worn(ragdoll), (std::vector<std::string>{"TShirt", "Shorts"}));
    EXPECT_TRUE(headSprite()) << "the head shows again";

    level.OpenGarage();
    level.Back("Vehicle Shop");
    // The garage respawns the vehicle and its ragdoll with it, so the earlier pointer must not be
    // used any more.
    ragdoll = ShopLevel::PlayerRagdoll();
    EXPECT_EQ(Worn(ragdoll), (std::vector<std::string>{"TShirt", "Shorts"}));
    level.Frames(1);
    const size_t pieces = WornPieces(*ragdoll).size();
    // 13 pieces: the helmet's single one is gone, and the shirt and shorts are not doubled by
    // dressing again.
    EXPECT_EQ(pieces, 7u + 6u);

    // The run: the gas, the barrier, the throw. The pieces fly with their limbs.
    level.RunSeconds(1.0f);
    engine::GameObject* gas = &game::InGameCanvas::instance->gasButton->GetGameObject();
    // The gas is pressed through the pointer, as a player would, held for two frames and then let
    // go.
    gametest::GameSession::Pointer(0, engine::PointerPhase::down, gas);
    level.Frames(2);
    gametest::GameSession::Pointer(0, engine::PointerPhase::up, gas);
    // Either sign ends the wait: the arrow has been used, or the player has entered the play zone.
    auto thrown = [] {
        return ShopLevel::Level().dismountArrow->isUsed ||
               ShopLevel::Level().mapManager->playerEnterPlayZone;
    };
    // Waits at most 1800 frames, 30 seconds at 60 frames a second, so a run that never reaches the
    // throw fails at the assertion below instead of hanging.
    for (int i = 0; i < 60 * 30 && !thrown(); ++i)
        level.Frames(1);
    ASSERT_TRUE(thrown()) << "let go at the barrier";
    // Two seconds of flight, so the checks below see limbs that have moved under physics.
    level.RunSeconds(2.0f);
    EXPECT_EQ(WornPieces(*ragdoll).size(), pieces);
    for (game::OutfitItem* piece : WornPieces(*ragdoll)) {
        // targetLimbName leads to the limb's node. The piece must be its direct child and lie
        // within 0.001 units of it, so neither a lost parent nor a drifting offset passes.
        engine::Transform* node = SpriteNode(*ragdoll, piece->targetLimbName);
        EXPECT_EQ(piece->GetTransform().Parent(), node);
        EXPECT_LT(glm::length(piece->GetTransform().Position() - node->Position()), 1e-3f);
        // The checks against the node would also hold for a ragdoll that never left the start, so
        // the position along x is checked separately.
        EXPECT_GT(piece->GetTransform().Position().x, -5.0f) << "thrown past the ramp's foot";
    }
}

}  // namespace
