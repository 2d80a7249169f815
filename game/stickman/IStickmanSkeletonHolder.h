#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace game {

class OutfitItem;
class StickmanSkeletonLimb;

// Anything that owns a set of stickman limbs: the animated model and the ragdoll. Poses are saved
// from and applied to a holder, and outfit items attach to one through it.
class IStickmanSkeletonHolder {
public:
    virtual ~IStickmanSkeletonHolder() = default;
    // The holder's limbs in its own (content) order.
    virtual std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const = 0;
    virtual const std::vector<engine::Ref<OutfitItem>>& GetCurrentEquipedItems() const = 0;
    virtual void SetCurrentEquipedItems(std::vector<engine::Ref<OutfitItem>> items) = 0;
};

}  // namespace game
