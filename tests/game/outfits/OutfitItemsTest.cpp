// The outfit items of the shop's catalogue on both limb sets a stickman has: the animated model
// the shop dresses and the ragdoll the player wears them on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/outfits/OutfitItem.h"
#include "game/outfits/OutfitItemGroup.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanSkeletonLimb.h"
#include "game/ui/OutfitManager.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/outfits/OutfitTestKit.h"

namespace {

using engine::GameObject;
using engine::Ref;
using game::EquipTargetType;
using game::IStickmanSkeletonHolder;
using game::OutfitItem;
using outfittest::SpriteNode;
using outfittest::WornPieces;

struct OutfitItemsTest : gametest::GameFixture {
    OutfitItemsTest() { EnterScene(1); }

    // The templates the outfit shop lists, unit by unit.
    static std::vector<GameObject*> Catalogue() {
        std::vector<GameObject*> items;
        GameObject* shop = engine::Resources::LoadTemplate("UI/OutfitShop");
        EXPECT_NE(shop, nullptr) << engine::SceneLoader::LastFault();
        if (shop == nullptr) return items;
        for (const auto& unit : shop->GetComponent<game::OutfitManager>()->itemUnits) {
            for (const auto& item : unit.items) {
                if (item.outfitTemplate) items.push_back(item.outfitTemplate.Get());
            }
        }
        return items;
    }
    static GameObject* Spawn(const char* path) {
        GameObject* source = engine::Resources::LoadTemplate(path);
        EXPECT_NE(source, nullptr) << engine::SceneLoader::LastFault();
        return source ? engine::Instantiate(*source) : nullptr;
    }
};

// Every item of every unit, worn on the preview model and on the ragdoll, hangs each of its
// pieces under its own limb's sprite node (seven for a shirt, six for trousers, one for a
// helmet), hides the limb's sprite exactly when the piece says so, and comes off whole.
TEST_F(OutfitItemsTest, EveryItemHangsItsPiecesOnTheirLimbsAndComesOffWhole) {
    const std::vector<GameObject*> catalogue = Catalogue();
    ASSERT_EQ(catalogue.size(), 18u) << "three units of six items to buy";
    GameObject* model = Spawn("Templates/Stickman/StickmanModel");
    GameObject* stickman = Spawn("Templates/Stickman/Stickman");
    ASSERT_TRUE(model && stickman);
    IStickmanSkeletonHolder* holders[] = {
        model->GetComponent<game::StickmanAnimationController>(),
        stickman->GetComponentInChildren<game::StickmanPhysicsController>()};
    Frames(1);
    for (IStickmanSkeletonHolder* holder : holders) {
        for (GameObject* source : catalogue) {
            SCOPED_TRACE(source->GetName());
            auto* item = engine::Instantiate(*source)->GetComponent<OutfitItem>();
            item->Equip(EquipTargetType::animation_model, *holder);
            const std::vector<OutfitItem*> pieces = WornPieces(*holder);
            const size_t expected = dynamic_cast<game::ChestItem*>(item)  ? 7u
                                    : dynamic_cast<game::LegsItem*>(item) ? 6u
                                                                          : 1u;
            ASSERT_EQ(pieces.size(), expected);
            std::set<std::string> limbs;
            std::vector<Ref<GameObject>> worn;
            for (OutfitItem* piece : pieces) {
                limbs.insert(piece->targetLimbName);
                engine::Transform* node = SpriteNode(*holder, piece->targetLimbName);
                EXPECT_EQ(piece->GetTransform().Parent(), node) << piece->targetLimbName;
                EXPECT_EQ(piece->currentLimbParent.Get(), node);
                EXPECT_EQ(node->GetGameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled(),
                          piece->showParentGraphics);
                EXPECT_TRUE(piece->isEquiped);
                worn.emplace_back(&piece->GetGameObject());
            }
            EXPECT_EQ(limbs.size(), expected) << "one limb per piece";

            item->Unequip();
            Frames(1);
            for (const auto& piece : worn)
                EXPECT_FALSE(piece.IsLiving());
            EXPECT_TRUE(WornPieces(*holder).empty());
            for (game::StickmanSkeletonLimb* limb : holder->GetSkeletonLimbs()) {
                EXPECT_TRUE(limb->GetLimbTransform()
                                .Children()
                                .front()
                                ->GetGameObject()
                                .GetComponent<engine::SpriteRenderer>()
                                ->IsEnabled())
                    << limb->GetLimbName() << "'s sprite is back";
            }
        }
    }
}

// A request with no target only records it; a limb's transform finds the model that owns it;
// capturing a worn group stores every placement and gathers the sub-pieces under the main piece
// where they are.
TEST_F(OutfitItemsTest, NoTargetRecordsOnlyALimbFindsItsModelAndACaptureGathersTheGroup) {
    GameObject* model = Spawn("Templates/Stickman/StickmanModel");
    auto* holder = model->GetComponent<game::StickmanAnimationController>();
    auto* helmet = Spawn("Outfits/Head/Cap")->GetComponent<OutfitItem>();
    helmet->Equip(EquipTargetType::none, *holder);
    EXPECT_TRUE(helmet->isEquiped);
    EXPECT_EQ(helmet->targetType, EquipTargetType::none);
    EXPECT_EQ(helmet->GetTransform().Parent(), nullptr) << "the piece stays where it is";

    helmet->EquipAnimationTransform(*SpriteNode(*holder, "rarm2"));
    EXPECT_EQ(helmet->GetTransform().Parent(), SpriteNode(*holder, "head"));

    auto* shirt =
        static_cast<game::ChestItem*>(Spawn("Outfits/Body/Hoodie")->GetComponent<OutfitItem>());
    shirt->Equip(EquipTargetType::animation_model, *holder);
    OutfitItem* sleeve = shirt->rarm1Item.Get();
    const engine::Vector3 at = sleeve->GetTransform().Position();
    sleeve->GetTransform().SetLocalPosition({0.01f, -0.02f, 0.0f});
    const engine::Vector3 moved = sleeve->GetTransform().Position();
    shirt->SaveConfigurationAll();
    EXPECT_NEAR(sleeve->localPosition.x, 0.01f, 1e-5f);
    EXPECT_NEAR(sleeve->localPosition.y, -0.02f, 1e-5f);
    EXPECT_EQ(sleeve->GetTransform().Parent(), &shirt->GetTransform());
    EXPECT_NEAR(glm::length(sleeve->GetTransform().Position() - moved), 0.0f, 1e-4f);
    EXPECT_GT(glm::length(moved - at), 0.0f);
}

// The sample scene: each model is dressed by its TestEquipment when it first runs, the n-th
// model in the n-th item of every unit.
TEST(OutfitShowcase, DressesEveryModelWhenItStarts) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.LoadTestScene("OutfitShowcase")) << engine::SceneLoader::LastFault();
    session.Frames(1);
    int dressed = 0;
    for (auto* model : engine::FindObjectsOfType<game::StickmanAnimationController>()) {
        const size_t pieces = WornPieces(*model).size();
        if (model->GetGameObject().GetName() == "Model 0") {
            EXPECT_EQ(pieces, 0u) << "the free items wear nothing";
        } else {
            EXPECT_EQ(pieces, 1u + 7u + 6u) << model->GetGameObject().GetName();
            ++dressed;
        }
    }
    EXPECT_EQ(dressed, 6);
}

}  // namespace
