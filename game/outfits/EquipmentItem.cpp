/*
 * Equip sets the worn flag and the target type without touching the holder; Unequip clears the
 * flag alone, so the last target type stays readable afterwards.
 */
#include "game/outfits/EquipmentItem.h"

#include "engine/content/ClassRegistry.h"

namespace game {

void EquipmentItem::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("isEquiped", &EquipmentItem::isEquiped).Field("targetType", &EquipmentItem::targetType);
}

void EquipmentItem::Unequip() {
    isEquiped = false;
}

void EquipmentItem::Equip(EquipTargetType target, IStickmanSkeletonHolder& /*holder*/) {
    isEquiped = true;
    targetType = target;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::EquipmentItem, "EquipmentItem")
