#include "game/props/Buoyancy2D.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class Buoyancy2DTest : public ::testing::Test {
protected:
    // A 2D pool 4 deep with its surface at y 0 (2.5 times its Y scale of 1.6), drawn by a mesh
    // `drawnWidth` wide centred on it.
    GameObject* Pool(const std::string& name, const std::string& tag, float drawnWidth = 40.0f) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->GetTransform().SetPosition(Vector3(0.0f, -2.0f, 0.0f));
        go->GetTransform().SetLocalScale(Vector3(1.0f, 1.6f, 1.0f));
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = Vector2(40.0f, 2.5f);
        box->isTrigger = true;
        auto* drawn = go->AddComponent<engine::MeshRenderer>();
        drawn->mesh = engine::Mesh::Grid({drawnWidth, 2.5f}, 1, 1);
        for (Vector3& v : drawn->mesh.vertices)
            v -= Vector3(0.5f * drawnWidth, 1.25f, 0.0f);
        return go;
    }
    game::Buoyancy2D* Floater(Vector2 at) {
        GameObject* go = GameObject::Create("Crate");
        go->GetTransform().SetPosition(Vector3(at, 0.0f));
        go->AddComponent<engine::CircleCollider2D>()->radius = 0.1f;
        go->AddComponent<engine::Rigidbody2D>()->mass = 1.0f;
        return go->AddComponent<game::Buoyancy2D>();
    }
    static engine::Rigidbody2D& Body(game::Buoyancy2D& b) {
        return *b.GetGameObject().GetComponent<engine::Rigidbody2D>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }

    engine::Engine engine;
};

TEST_F(Buoyancy2DTest, ABodyInsideTheDrawnWaterSettlesWhereLiftCarriesItsWeight) {
    Pool("Lake", "Water");
    game::Buoyancy2D* b = Floater({0.0f, 1.0f});
    Steps(400);
    // factor + depth / sinking = 1 for a mass of 1: 0.3 x 0.07 below the surface.
    EXPECT_NEAR(Body(*b).Position().y, -0.021f, 0.01f);
    EXPECT_NEAR(Body(*b).Velocity().y, 0.0f, 0.01f);
    EXPECT_TRUE(b->triggered);
}

TEST_F(Buoyancy2DTest, OutsideTheDrawnWaterTheBodySinks) {
    // The trigger is 40 wide but only the middle 10 are drawn.
    Pool("Water", "Untagged", 10.0f);
    game::Buoyancy2D* b = Floater({15.0f, -1.0f});
    Steps(20);
    EXPECT_NE(b->CurrentWater(), nullptr);
    EXPECT_FALSE(b->triggered);
    EXPECT_LT(Body(*b).Velocity().y, -2.0f);
}

TEST_F(Buoyancy2DTest, RayDetectionTakesTheSurfaceWhereTheRayMeetsWater) {
    Pool("Pool", "Water");
    // A surface line named Water a unit under the pool's top, on its own layer.
    GameObject* line = GameObject::Create("Water");
    line->SetLayer(5);
    line->GetTransform().SetPosition(Vector3(0.0f, -1.0f, 0.0f));
    auto* edge = line->AddComponent<engine::BoxCollider2D>();
    edge->size = Vector2(40.0f, 0.01f);
    edge->isTrigger = true;
    game::Buoyancy2D* b = Floater({0.0f, -1.2f});
    b->raycastingDetection = true;
    b->buoyancyDetectionLayers = 1u << 5;
    Steps(400);
    // The surface is the line's underside (-1.005): the body floats just under it, not under
    // the pool's own top.
    EXPECT_NEAR(Body(*b).Position().y, -1.005f - 0.021f, 0.003f);
}

}  // namespace
