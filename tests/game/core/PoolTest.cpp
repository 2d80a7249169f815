/*
 * Exercises the scene pool: objects pushed into it wait inactive in a group named after their
 * object, and come back by key, by class or through PopOrCreate. The tests pin the two lookups
 * against each other, because a pop by key drops an emptied group's key while a pop by class
 * leaves it. They also cover a full pool, a cleared one and idle objects destroyed behind its
 * back.
 */
#include <gtest/gtest.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "game/core/ScenePoolManager.h"

namespace game {
namespace {

using engine::GameObject;

// Two empty classes that differ only in type, so that a lookup by class can be told from one by
// key.
class PoolTestDust : public ScenePoolObject {};
class PoolTestSpark : public ScenePoolObject {};

class PoolTest : public ::testing::Test {
protected:
    // Declared before the pool reference: members are initialised in order, and the pool is
    // fetched with the engine already running.
    engine::Engine engine;
    ScenePoolManager& pool = *ScenePoolManager::instance();

    template <class T = PoolTestDust>
    T* Make(const std::string& name) {
        // The name doubles as the key of the group the object is pushed into.
        return GameObject::Create(name)->AddComponent<T>();
    }
    void EndFrame() { engine.Frame(1.0f / 60); }
};

TEST_F(PoolTest, PushedObjectsWaitInactiveAndPopActive) {
    PoolTestDust* dust = Make("Dust");
    EXPECT_TRUE(dust->GetGameObject().GetScene()->IsPersistent())
        << "pooled effects outlive scenes";
    dust->Push();
    EXPECT_FALSE(dust->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pool.Contains("Dust"));
    // The refused pop must leave the object in the group, since the next line takes it out.
    EXPECT_EQ(pool.Pop<PoolTestSpark>("Dust"), nullptr) << "a group hands out only its class";
    EXPECT_EQ(pool.Pop<PoolTestDust>("Dust"), dust);
    EXPECT_TRUE(dust->GetGameObject().ActiveSelf());
    // The last idle object of the group popped by key takes the key with it...
    EXPECT_FALSE(pool.Contains("Dust"));
    EXPECT_EQ(pool.Pop("Dust"), nullptr);
    // ...and the next push brings it back.
    dust->Push();
    EXPECT_TRUE(pool.Contains("Dust"));
    EXPECT_EQ(pool.Pop("Dust"), dust);
}

TEST_F(PoolTest, AFullPoolDestroysWhatIsPushedEvenIntoAListedGroup) {
    std::vector<engine::Ref<PoolTestDust>> kept;
    for (int i = 0; i < 31; ++i) {
        kept.push_back(Make("group" + std::to_string(i)));
        // Holds with 0 to 30 idle objects and fails at 31, so 31 is the limit.
        ASSERT_TRUE(pool.CanPush()) << i;
        kept.back()->Push();
    }
    EXPECT_EQ(pool.poolManager->InstanceCount(), 31);
    EXPECT_FALSE(pool.CanPush());

    engine::LogCapture log;
    // Held by Ref rather than raw pointer, because these two get destroyed and are asked about
    // afterwards.
    const engine::Ref<PoolTestDust> newGroup = Make("group31");
    const engine::Ref<PoolTestDust> oldGroup = Make("group0");
    newGroup->Push();
    oldGroup->Push();
    EXPECT_EQ(log.Count("Failed push!"), 2);
    // A refused object is gone only after the frame has run.
    EndFrame();
    EXPECT_FALSE(newGroup.IsLiving());
    EXPECT_FALSE(oldGroup.IsLiving());
    EXPECT_FALSE(pool.Contains("group31"));
    for (const engine::Ref<PoolTestDust>& d : kept)
        EXPECT_TRUE(d.IsLiving());
}

TEST_F(PoolTest, PopByClassKeepsTheKeyAndFindsNothingAfterClear) {
    PoolTestDust* dust = Make("Dust");
    PoolTestSpark* spark = Make<PoolTestSpark>("Mixed");
    PoolTestDust* mixedDust = Make("Mixed");
    dust->Push();
    spark->Push();
    mixedDust->Push();
    // Three objects but two groups, as the spark and the second dust share a name.
    EXPECT_EQ(pool.poolManager->CacheCount(), 2);

    // By class: exactly that class, first pushed first; the group's key stays when emptied.
    EXPECT_EQ(pool.Pop<PoolTestDust>(), dust);
    EXPECT_TRUE(pool.Contains("Dust"));
    EXPECT_EQ(pool.Pop<PoolTestSpark>(std::function<bool(PoolTestSpark*)>(
                  [](PoolTestSpark* s) { return s != nullptr; })),
              spark);
    EXPECT_EQ(pool.Pop<PoolTestDust>("Mixed"), mixedDust);

    // Clear forgets the groups; the class lists still name the objects but nothing comes out.
    dust->Push();
    pool.Clear();
    EXPECT_FALSE(pool.Contains("Dust"));
    // The class list still reports a candidate, so a true answer here does not promise that Pop
    // returns an object.
    EXPECT_TRUE(pool.poolManager->ValidateForPop(typeid(PoolTestDust)));
    EXPECT_EQ(pool.Pop<PoolTestDust>(), nullptr);
    EXPECT_FALSE(dust->GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, AnIdleObjectDestroyedElsewhereIsNeverHandedOut) {
    PoolTestDust* dust = Make("Dust");
    dust->Push();
    // Destroyed at once and without telling the pool, which leaves a stale entry for the pops to
    // skip.
    engine::Object::DestroyImmediate(&dust->GetGameObject());
    EXPECT_EQ(pool.Pop<PoolTestDust>("Dust"), nullptr);
    EXPECT_EQ(pool.Pop<PoolTestDust>(), nullptr);
    EXPECT_FALSE(pool.Contains("Dust"));
    EXPECT_EQ(pool.poolManager->CacheCount(), 0);
}

TEST_F(PoolTest, PopOrCreateClonesTheTemplateOnceThenReusesTheClone) {
    // Made in the template store, so the template serves as a source for clones and is not handed
    // out itself.
    GameObject* prefabObject = engine.CreateObject("Sparks", engine.TemplateStore());
    const PoolTestSpark& prefab = *prefabObject->AddComponent<PoolTestSpark>();

    const engine::Vector3 at(1, 2, 0);
    const engine::Quaternion turned = engine::Euler(0, 0, 90);
    PoolTestSpark* first = pool.PopOrCreate(prefab, at, turned);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetName(), "Sparks") << "clones share the template's group";
    EXPECT_EQ(first->Group(), "Sparks");
    EXPECT_EQ(first->GetTransform().Position(), at);
    EXPECT_NEAR(engine::EulerZ(first->GetTransform().Rotation()), 90, 1e-3f);
    EXPECT_EQ(first->MyTransform(), &first->GetTransform());

    first->Push();
    // A different position from the first call, to show that a reused clone is placed anew.
    PoolTestSpark* again = pool.PopOrCreate(prefab, engine::Vector3(5, 0, 0), turned);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(5, 0, 0));

    // None idle: a second clone.
    PoolTestSpark* second = pool.PopOrCreate(prefab);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTransform().Position(), engine::Vector3(0));
}

}  // namespace
}  // namespace game

// Outside the namespaces, hence the qualified name; members of an unnamed namespace are reachable
// through the one that encloses it.
WRECKWAY_REGISTER_COMPONENT(game::PoolTestDust)
WRECKWAY_REGISTER_COMPONENT(game::PoolTestSpark)
