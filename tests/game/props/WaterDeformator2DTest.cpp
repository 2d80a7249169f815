/*
 * Disturbs a water surface with a falling body or a direct splash, then checks which mesh vertices
 * leave their resting height and whether they settle. The fixture steps an engine of its own by
 * hand at sixty frames per second. It copies the vertices after the first frame, and later
 * comparisons are made against that copy while the live mesh deforms.
 */
#include "game/props/WaterDeformator2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using engine::Vector3;

class WaterDeformator2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A surface 10 wide and 1 deep in ten columns: 11 vertices along the bottom, then 11
        // along the top (indices 11 to 21).
        engine::GameObject* go = engine::GameObject::Create("Water");
        auto* drawn = go->AddComponent<engine::MeshRenderer>();
        drawn->mesh = engine::Mesh::Grid({10.0f, 1.0f}, 10, 1);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {10.0f, 1.0f};
        // The offset centres the trigger over the mesh, covering x 0 to 10 and y 0 to 1; being a
        // trigger, it lets a stone sink through.
        box->offset = {5.0f, 0.5f};
        box->isTrigger = true;
        water = go->AddComponent<game::WaterDeformator2D>();
        // Points at the renderer's own mesh, so deformation shows through it, whereas `rest` is a
        // copy that stays put.
        mesh = &drawn->mesh;
        Frames(1);
        rest = mesh->vertices;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // Vertices whose Y differs from rest by more than `tolerance`.
    std::vector<size_t> Moved(float tolerance = 0.005f) const {
        std::vector<size_t> moved;
        // Indices come out in ascending order, so results can be compared with literal lists. The
        // comparison is strict, so a tolerance of 0 reports any change at all.
        for (size_t i = 0; i < mesh->vertices.size(); ++i)
            if (std::abs(mesh->vertices[i].y - rest[i].y) > tolerance) moved.push_back(i);
        return moved;
    }

    engine::Engine engine;
    game::WaterDeformator2D* water = nullptr;
    engine::Mesh* mesh = nullptr;
    std::vector<Vector3> rest;
};

TEST_F(WaterDeformator2DTest, SomethingFallingInDipsTheSurfaceWhichWobblesBackToRest) {
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->GetTransform().SetPosition(Vector3(3.2f, 3.0f, 0.0f));
    stone->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    stone->AddComponent<engine::Rigidbody2D>();
    std::vector<size_t> firstDip;
    // Stops at the first frame with a deep dip, before it spreads. Index 14 is 11 + 3, the top
    // vertex at x 3; the one at x 4 is in reach too but comes later.
    for (int i = 0; i < 120 && firstDip.empty(); ++i) {
        Frames(1);
        firstDip = Moved(0.5f);
    }
    // The first vertex in array order within a unit of the stone: the top one at x 3.
    EXPECT_EQ(firstDip, std::vector<size_t>{14});
    Frames(30);
    EXPECT_GT(Moved().size(), 1u) << "the dip spreads to the next vertices";
    Frames(60 * 6);
    EXPECT_TRUE(Moved().empty()) << "back at rest";
}

TEST_F(WaterDeformator2DTest, ASplashAtTheEndOfTheSurfaceMovesOnlyVerticesThatExist) {
    ASSERT_TRUE(water->Splash(Vector3(9.9f, 1.2f, 0.0f)));
    // Vertex 20, at (9, 1), is about 0.92 from the splash and so within the unit. Vertex 21 at x
    // 10 is nearer, but the first match in array order wins.
    EXPECT_EQ(Moved(0.5f), std::vector<size_t>{20});
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        // Zero tolerance catches the slightest ripple: the wave may pass from 20 to 21, the last
        // vertex, and nowhere else.
        for (const size_t moved : Moved(0.0f)) {
            ASSERT_GE(moved, 20u) << "frame " << i;
        }
    }
    EXPECT_EQ(mesh->vertices.size(), rest.size());
    EXPECT_TRUE(Moved().empty());
}

TEST_F(WaterDeformator2DTest, NothingNearTheSurfaceLeavesItAlone) {
    EXPECT_FALSE(water->Splash(Vector3(5.0f, 3.0f, 0.0f)));
    // The extra frames would reveal a disturbance that was refused but still set going.
    Frames(10);
    EXPECT_TRUE(Moved(0.0f).empty());
}

}  // namespace
