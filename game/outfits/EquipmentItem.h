#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace game {

class IStickmanSkeletonHolder;

// Which limb set an item goes onto: none only records the request.
enum class EquipTargetType : std::int32_t { none = 0, animation_model = 1, physics_model = 2 };

// Something a stickman can wear. The base only remembers whether it is worn and on what.
class EquipmentItem : public engine::Behaviour {
public:
    bool isEquiped = false;
    EquipTargetType targetType = EquipTargetType::none;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    virtual void Unequip();
    virtual void Equip(EquipTargetType target, IStickmanSkeletonHolder& holder);
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::EquipTargetType, {"none", game::EquipTargetType::none},
                    {"animation_model", game::EquipTargetType::animation_model},
                    {"physics_model", game::EquipTargetType::physics_model});
