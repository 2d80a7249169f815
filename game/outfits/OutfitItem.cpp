/*
 * Hangs a worn item on a stickman by making it a child of the named limb's sprite node. Equip
 * records the request in the base class and picks a route by target, and both routes end in
 * Attach. Unequip clears the worn flag and goes through Detach, which destroys the item's own
 * object. SaveConfiguration works the other way round from Attach: it copies the item's present
 * local pose into the fields that Attach applies.
 */
#include "game/outfits/OutfitItem.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/StickmanSkeletonLimb.h"
#include "game/stickman/StickmanSkeletonUtils.h"

namespace game {
namespace {

// The skeleton holder on the transform or the nearest of its ancestors.
IStickmanSkeletonHolder* HolderOf(engine::Transform& transform) {
    for (engine::Transform* at = &transform; at != nullptr; at = at->Parent()) {
        if (IStickmanSkeletonHolder* holder = FindSkeletonHolder(at->GetGameObject())) {
            return holder;
        }
    }
    return nullptr;
}

void ShowSprite(engine::Transform* node, bool show) {
    if (node == nullptr) return;
    if (auto* sprite = node->GetGameObject().GetComponent<engine::SpriteRenderer>()) {
        sprite->SetEnabled(show);
    }
}

}  // namespace

IStickmanSkeletonHolder* FindSkeletonHolder(const engine::GameObject& object) {
    for (const auto& c : object.Components()) {
        // The cast goes from the component to an interface, so it finds the holder whichever class
        // implements it; the first match in component order wins.
        if (auto* holder = dynamic_cast<IStickmanSkeletonHolder*>(c.get())) return holder;
    }
    return nullptr;
}

void OutfitItem::Describe(engine::FieldBuilder<engine::Component>& f) {
    // The base's fields are described too, so the worn flag and target type are kept along with
    // the item's own.
    EquipmentItem::Describe(f);
    f.Field("targetLimbName", &OutfitItem::targetLimbName)
        .Field("localPosition", &OutfitItem::localPosition)
        .Field("localRotation", &OutfitItem::localRotation)
        .Field("localScale", &OutfitItem::localScale)
        .Field("currentLimbParent", &OutfitItem::currentLimbParent)
        .Field("showParentGraphics", &OutfitItem::showParentGraphics);
}

void OutfitItem::Equip(EquipTargetType target, IStickmanSkeletonHolder& holder) {
    EquipmentItem::Equip(target, holder);
    if (target == EquipTargetType::animation_model) EquipAnimation(holder);
    if (target == EquipTargetType::physics_model) EquipPhysics(holder);
}

void OutfitItem::EquipAnimation(IStickmanSkeletonHolder& holder) {
    Attach(holder);
}

void OutfitItem::EquipPhysics(IStickmanSkeletonHolder& holder) {
    Attach(holder);
}

// Accepts any transform within the stickman and climbs to its holder. It goes straight to
// EquipAnimation and not through Equip, so the worn flag and target type are not set here.
void OutfitItem::EquipAnimationTransform(engine::Transform& transform) {
    if (IStickmanSkeletonHolder* holder = HolderOf(transform)) {
        EquipAnimation(*holder);
    } else {
        engine::Log::Errorf("Outfit item \"{}\": no stickman owns \"{}\"",
                            GetGameObject().GetName(), transform.GetGameObject().GetName());
    }
}

void OutfitItem::Attach(IStickmanSkeletonHolder& holder) {
    StickmanSkeletonLimb* limb =
        StickmanSkeletonUtils::GetSkeletonLimb(holder.GetSkeletonLimbs(), targetLimbName);
    engine::Transform* node = nullptr;
    // The sprite node is the limb's first child, not the limb itself, so a limb without children
    // counts as missing. The order of a limb's children therefore matters.
    if (limb != nullptr && !limb->GetLimbTransform().Children().empty()) {
        node = limb->GetLimbTransform().Children().front();
    }
    if (node == nullptr) {
        engine::Log::Errorf(
            "Outfit item \"{}\": the stickman has no limb \"{}\" with a sprite node",
            GetGameObject().GetName(), targetLimbName);
        // Leaves before anything is moved, so the item keeps its parent and pose.
        return;
    }
    currentLimbParent.Reset(node);
    engine::Transform& t = GetTransform();
    // The parent comes first because the pose set below is relative to it.
    t.SetParent(node, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
    // With showParentGraphics off, the limb's own sprite is hidden and the item is seen in its
    // place.
    ShowSprite(node, showParentGraphics);
}

void OutfitItem::Unequip() {
    EquipmentItem::Unequip();
    Detach();
}

void OutfitItem::Detach() {
    // Brings back the limb's sprite that Attach may have hidden, which has to happen while the
    // item still knows its node. An item that was never attached has no node, and ShowSprite skips
    // it.
    ShowSprite(currentLimbParent.Get(), true);
    // The whole object goes, not just this component, so an item taken off can't be put on again;
    // a new one has to be made.
    engine::Object::Destroy(&GetGameObject());
}

void OutfitItem::SaveConfiguration() {
    // These values are relative to the current parent, so they suit Attach only if taken while the
    // item hangs on its sprite node.
    const engine::Transform& t = GetTransform();
    localPosition = t.LocalPosition();
    localRotation = t.LocalRotation();
    localScale = t.LocalScale();
}

void OutfitItem::SaveConfigurationAll() {
    SaveConfiguration();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::OutfitItem, "OutfitItem")
WRECKWAY_REGISTER_COMPONENT_AS(game::HelmetItem, "HelmetItem")
