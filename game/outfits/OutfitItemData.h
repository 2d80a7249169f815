#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"

namespace game {

// Saved per item: 0 not bought, 1 owned, 2 owned and worn.
enum class OutfitItemPurchaseState : std::int32_t { locked = 0, unlocked = 1, equiped = 2 };

// One item of an outfit unit; its place in the unit's list identifies it.
struct OutfitItemData {
    std::string outfitItemName;
    int outfitItemID = 0;
    int price = 0;
    OutfitItemPurchaseState state = OutfitItemPurchaseState::locked;
    // The item to wear (an OutfitItem); none wears nothing in this unit.
    engine::Ref<engine::GameObject> outfitTemplate;

    static void Describe(engine::FieldBuilder<OutfitItemData>& f) {
        f.Field("outfitItemName", &OutfitItemData::outfitItemName)
            .Field("outfitItemID", &OutfitItemData::outfitItemID)
            .Field("price", &OutfitItemData::price)
            .Field("state", &OutfitItemData::state)
            .Field("outfitTemplate", &OutfitItemData::outfitTemplate);
    }
};

// The items of one unit (head, body or legs) and the one shown, which is also the one worn while
// it is owned.
struct OutfitItemsUnit {
    std::string unitName;
    int equipedItemID = 0;
    int maxItemID = 0;
    std::vector<OutfitItemData> items;

    static void Describe(engine::FieldBuilder<OutfitItemsUnit>& f) {
        f.Field("unitName", &OutfitItemsUnit::unitName)
            .Field("equipedItemID", &OutfitItemsUnit::equipedItemID)
            .Field("maxItemID", &OutfitItemsUnit::maxItemID)
            .Field("items", &OutfitItemsUnit::items);
    }
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::OutfitItemPurchaseState,
                    {"locked", game::OutfitItemPurchaseState::locked},
                    {"unlocked", game::OutfitItemPurchaseState::unlocked},
                    {"equiped", game::OutfitItemPurchaseState::equiped});
