#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/detail/WorldImpl.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

// What a scene of `count` objects holds.
enum class Fill { moving, fixed, movingAmongFixed };

void Populate(TestWorld& w, Fill fill, int count) {
    for (int i = 0; i < count; ++i) {
        const Vector3 at(static_cast<float>(i) * 3.0f, 0.0f, 0.0f);
        const bool moving = fill == Fill::moving || (fill == Fill::movingAmongFixed && i % 2 == 0);
        if (moving) {
            w.Box(at, Vector3(1.0f))->useGravity = false;
        } else {
            GameObject* go = GameObject::Create("Post");
            go->GetTransform().SetPosition(at + Vector3(0.0f, 0.0f, 5.0f));
            go->AddComponent<BoxCollider>();
        }
    }
}

// List elements the world looked at while a scene of `count` objects went away.
long VisitsToUnload(Fill fill, int count) {
    TestWorld w;
    w.engine.SetSceneBuilder(
        [](const SceneEntry&, std::vector<GameObject*>&) { return true; });  // empty
    Populate(w, fill, count);
    w.Steps(2);
    physics_detail::WorldImpl& impl = PhysicsWorld::Get().Impl();
    EXPECT_EQ(impl.bodies.size(), static_cast<size_t>(count));
    const long before = impl.membershipVisits + impl.world.removalVisits;
    EXPECT_TRUE(w.engine.LoadSceneNow(SceneEntry{"Empty", ""}));
    EXPECT_TRUE(impl.bodies.empty());
    EXPECT_EQ(impl.world.getNumCollisionObjects(), 0);
    return impl.membershipVisits + impl.world.removalVisits - before;
}

// Each leaving object costs a few looks into the world's lists, however many stay behind: a
// search of every list per leaver would cost count² / 2 looks.
TEST(PhysicsTeardown, UnloadingASceneLooksAtEachMemberAFewTimes) {
    const struct {
        const char* name;
        Fill fill;
    } cases[] = {
        {"moving bodies", Fill::moving},
        {"fixed colliders", Fill::fixed},
        {"moving bodies among fixed colliders", Fill::movingAmongFixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long small = VisitsToUnload(c.fill, 300);
        const long large = VisitsToUnload(c.fill, 600);
        EXPECT_LE(small, 8 * 300);
        EXPECT_LE(large, 2 * small + 16);
    }
}

}  // namespace
}  // namespace physics_test
