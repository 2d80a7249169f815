/*
 * Dresses a scene's model once, at start, by creating each listed template and equipping the copy
 * on the holder found on skeletonHolder. A missing holder stops everything, while a bad entry
 * costs only itself.
 */
#include "game/outfits/TestEquipment.h"

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/outfits/OutfitItem.h"
#include "game/stickman/IStickmanSkeletonHolder.h"

namespace game {

void TestEquipment::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("itemsToEquip", &TestEquipment::itemsToEquip)
        .Field("skeletonHolder", &TestEquipment::skeletonHolder);
}

void TestEquipment::Start() {
    // An unset skeletonHolder and an object without a holder both end as null, so one check covers
    // them before anything is created.
    IStickmanSkeletonHolder* holder =
        skeletonHolder ? FindSkeletonHolder(*skeletonHolder) : nullptr;
    if (holder == nullptr) {
        engine::Log::Errorf("{}: skeletonHolder carries no stickman", GetGameObject().GetName());
        return;
    }
    for (const auto& source : itemsToEquip) {
        if (!source) continue;
        engine::GameObject* object = engine::Instantiate(*source);
        OutfitItem* item = object != nullptr ? object->GetComponent<OutfitItem>() : nullptr;
        if (item == nullptr) {
            engine::Log::Errorf("{}: \"{}\" is not an outfit item", GetGameObject().GetName(),
                                source->GetName());
            // A copy that carries no OutfitItem is destroyed again, so it does not stay in the
            // scene unworn.
            if (object != nullptr) engine::Object::Destroy(object);
            continue;
        }
        // The source template stays untouched; only the copy is equipped.
        item->Equip(EquipTargetType::animation_model, *holder);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::TestEquipment, "TestEquipment")
