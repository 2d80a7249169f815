/*
 * Puts on, takes off and stores a main outfit piece together with its sub-pieces. Both equip entry
 * points differ only in the target they hand to EquipGroup, which attaches the main piece itself
 * and lets every present sub-piece equip on the same holder. The derived shirt and trousers supply
 * the sub-pieces through SubItems, so the group code never names a limb.
 */
#include "game/outfits/OutfitItemGroup.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void OutfitItemGroup::EquipAnimation(IStickmanSkeletonHolder& holder) {
    EquipGroup(EquipTargetType::animation_model, holder);
}

void OutfitItemGroup::EquipPhysics(IStickmanSkeletonHolder& holder) {
    EquipGroup(EquipTargetType::physics_model, holder);
}

void OutfitItemGroup::EquipGroup(EquipTargetType target, IStickmanSkeletonHolder& holder) {
    Attach(holder);
    for (const auto& piece : SubItems()) {
        if (piece) piece->Equip(target, holder);
    }
}

void OutfitItemGroup::Unequip() {
    EquipmentItem::Unequip();
    // Each sub-piece hangs under its own limb by now and goes on its own.
    for (const auto& piece : SubItems()) {
        if (piece) piece->Unequip();
    }
    // Detach destroys this main piece, so it comes last, after the sub-pieces reached through its
    // fields have been told to go.
    Detach();
}

void OutfitItemGroup::SaveConfigurationAll() {
    // All placements are captured before any parent changes: SetParent below keeps the world
    // placement, which rewrites the local one that SaveConfiguration stores.
    SaveConfiguration();
    const std::vector<engine::Ref<OutfitItem>> pieces = SubItems();
    for (const auto& piece : pieces) {
        if (piece) piece->SaveConfiguration();
    }
    for (const auto& piece : pieces) {
        if (piece) piece->GetTransform().SetParent(&GetTransform(), true);
    }
}

void ChestItem::Describe(engine::FieldBuilder<engine::Component>& f) {
    // The inherited fields are described first, then the sub-pieces.
    OutfitItem::Describe(f);
    f.Field("spine1Item", &ChestItem::spine1Item)
        .Field("spine2Item", &ChestItem::spine2Item)
        .Field("rarm1Item", &ChestItem::rarm1Item)
        .Field("rarm2Item", &ChestItem::rarm2Item)
        .Field("larm1Item", &ChestItem::larm1Item)
        .Field("larm2Item", &ChestItem::larm2Item);
}

void LegsItem::Describe(engine::FieldBuilder<engine::Component>& f) {
    OutfitItem::Describe(f);
    f.Field("rleg2Item", &LegsItem::rleg2Item)
        .Field("rleg3Item", &LegsItem::rleg3Item)
        .Field("lleg1Item", &LegsItem::lleg1Item)
        .Field("lleg2Item", &LegsItem::lleg2Item)
        .Field("lleg3Item", &LegsItem::lleg3Item);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ChestItem, "ChestItem")
WRECKWAY_REGISTER_COMPONENT_AS(game::LegsItem, "LegsItem")
