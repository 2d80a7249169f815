#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/outfits/OutfitItem.h"

namespace game {

// A piece with sub-pieces on limbs of their own (a shirt with sleeves, trousers with legs). In the
// template the sub-pieces are children of the main piece; once worn each hangs under its own limb,
// and taking the group off takes every piece off.
class OutfitItemGroup : public OutfitItem {
public:
    void Unequip() override;
    void EquipAnimation(IStickmanSkeletonHolder& holder) override;
    void EquipPhysics(IStickmanSkeletonHolder& holder) override;
    // Captures the main piece and every sub-piece, then gathers the sub-pieces under the main
    // piece again (keeping where they are) so the group can be stored as one template.
    void SaveConfigurationAll() override;

protected:
    // The sub-pieces in their fixed order; absent ones are skipped.
    virtual std::vector<engine::Ref<OutfitItem>> SubItems() const = 0;

private:
    void EquipGroup(EquipTargetType target, IStickmanSkeletonHolder& holder);
};

// A shirt: the main piece and six sub-pieces, seven limbs in all.
class ChestItem : public OutfitItemGroup {
public:
    engine::Ref<OutfitItem> spine1Item;
    engine::Ref<OutfitItem> spine2Item;
    engine::Ref<OutfitItem> rarm1Item;
    engine::Ref<OutfitItem> rarm2Item;
    engine::Ref<OutfitItem> larm1Item;
    engine::Ref<OutfitItem> larm2Item;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

protected:
    std::vector<engine::Ref<OutfitItem>> SubItems() const override {
        return {spine1Item, spine2Item, rarm1Item, rarm2Item, larm1Item, larm2Item};
    }
};

// Trousers: the main piece and five sub-pieces, six limbs in all.
class LegsItem : public OutfitItemGroup {
public:
    engine::Ref<OutfitItem> rleg2Item;
    engine::Ref<OutfitItem> rleg3Item;
    engine::Ref<OutfitItem> lleg1Item;
    engine::Ref<OutfitItem> lleg2Item;
    engine::Ref<OutfitItem> lleg3Item;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

protected:
    std::vector<engine::Ref<OutfitItem>> SubItems() const override {
        return {rleg2Item, rleg3Item, lleg1Item, lleg2Item, lleg3Item};
    }
};

}  // namespace game
