#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/outfits/OutfitItem.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/StickmanSkeletonLimb.h"

namespace outfittest {

// Every outfit piece hanging under a limb's sprite node of the holder.
inline std::vector<game::OutfitItem*> WornPieces(const game::IStickmanSkeletonHolder& holder) {
    std::vector<game::OutfitItem*> pieces;
    for (game::StickmanSkeletonLimb* limb : holder.GetSkeletonLimbs()) {
        for (engine::Transform* child : limb->GetLimbTransform().Children().front()->Children()) {
            if (auto* piece = child->GetGameObject().GetComponent<game::OutfitItem>())
                pieces.push_back(piece);
        }
    }
    return pieces;
}

// The node that carries the named limb's sprite, or null.
inline engine::Transform* SpriteNode(const game::IStickmanSkeletonHolder& holder,
                                     const std::string& name) {
    for (game::StickmanSkeletonLimb* limb : holder.GetSkeletonLimbs()) {
        if (limb->GetLimbName() == name) return limb->GetLimbTransform().Children().front();
    }
    return nullptr;
}

}  // namespace outfittest
