#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/outfits/EquipmentItem.h"

namespace game {

// One worn sprite piece: it hangs under the node that carries a limb's sprite, at a stored
// placement, so it follows the limb wherever the limb goes, and may hide the limb's own sprite
// while it is worn. Taking it off destroys it.
class OutfitItem : public EquipmentItem {
public:
    std::string targetLimbName;
    engine::Vector3 localPosition{0.0f};
    engine::Quaternion localRotation = engine::IdentityRotation();
    engine::Vector3 localScale{1.0f};
    // The node the piece hangs under while worn.
    engine::Ref<engine::Transform> currentLimbParent;
    // Keep the limb's sprite drawn under the piece.
    bool showParentGraphics = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Unequip() override;
    void Equip(EquipTargetType target, IStickmanSkeletonHolder& holder) override;
    // Authoring: keeps the piece's current local placement as the stored one.
    virtual void SaveConfiguration();
    virtual void SaveConfigurationAll();
    // Equips on the model that owns the transform (the transform itself or an ancestor).
    virtual void EquipAnimationTransform(engine::Transform& transform);
    virtual void EquipAnimation(IStickmanSkeletonHolder& holder);
    virtual void EquipPhysics(IStickmanSkeletonHolder& holder);

protected:
    // Hangs this piece (only) under its limb of the holder.
    void Attach(IStickmanSkeletonHolder& holder);
    // Shows the limb's sprite again and destroys this piece (only).
    void Detach();
};

// The stickman skeleton holder among the object's behaviours, or null.
IStickmanSkeletonHolder* FindSkeletonHolder(const engine::GameObject& object);

// A helmet is one piece on the head.
class HelmetItem : public OutfitItem {};

}  // namespace game
