/*
 * Checks the layout of a generated grid mesh, then draws such meshes through the offscreen fixture
 * and reads single pixels back. Each pixel read renders a new frame, so a change to the mesh or
 * its material shows in the very next check.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"

using namespace engine;

TEST(Mesh, GridRunsRowByRowFromTheBottomLeft) {
    // Four cells by one need 5 × 2 = 10 vertices, with index 5 starting the top row, and 4 cells ×
    // 2 triangles × 3 = 24 indices.
    const Mesh grid = Mesh::Grid({4, 1}, 4, 1);
    ASSERT_EQ(grid.vertices.size(), 10u);
    EXPECT_EQ(grid.vertices[1], Vector3(1, 0, 0));
    EXPECT_EQ(grid.vertices[5], Vector3(0, 1, 0));
    EXPECT_EQ(grid.uv[9], Vector2(1, 1));
    EXPECT_EQ(grid.triangles.size(), 24u);
    EXPECT_TRUE(grid.IsValid());
}

TEST_F(RenderFixture, EditedMeshVerticesAreDrawnWhereTheyNowAre) {
    auto* go = GameObject::Create("Water");
    go->GetTransform().SetPosition({-2, -1, 0});
    auto* mesh = go->AddComponent<MeshRenderer>();
    // Placed at (-2, -1), the grid covers x from -2 to 2 and y from -1 to 1.
    mesh->mesh = Mesh::Grid({4, 2}, 4, 1);
    EXPECT_EQ(WorldPixel({-1.5f, 0.5f}), white);
    EXPECT_EQ(mesh->WorldBounds().max.y, 1.0f);

    // Dip the top edge by one unit, as a splash does.
    std::vector<Vector3> vertices = mesh->GetMesh().GetVertices();
    // Vertices 0 to 4 are the bottom row and 5 to 9 the top one, whose world height drops from 1
    // to 0. The edit is made on a copy and shows once it is set back.
    for (size_t i = 5; i < vertices.size(); ++i)
        vertices[i].y -= 1.0f;
    mesh->GetMesh().SetVertices(vertices);
    EXPECT_EQ(WorldPixel({-1.5f, 0.5f}), black);
    EXPECT_EQ(WorldPixel({-1.5f, -0.5f}), white);
    EXPECT_EQ(mesh->WorldBounds().max.y, 0.0f);

    // Triangles naming missing vertices draw nothing instead of reading past the array.
    mesh->GetMesh().triangles.push_back(99);
    // Two more indices complete the triangle, leaving 99 as the one thing wrong. It blanks the
    // whole mesh, even the part that was drawn just before.
    mesh->GetMesh().triangles.push_back(0);
    mesh->GetMesh().triangles.push_back(1);
    EXPECT_EQ(WorldPixel({-1.5f, -0.5f}), black);
}

TEST_F(RenderFixture, MeshMaterialTextureAndColour) {
    auto* go = GameObject::Create("Mesh");
    auto* mesh = go->AddComponent<MeshRenderer>();
    mesh->mesh = Mesh::Grid({2, 2}, 1, 1);
    // Left column red, right column blue; scaled twice it repeats.
    std::vector<std::uint32_t> halves(16);
    for (size_t i = 0; i < halves.size(); ++i)
        halves[i] = i % 4 < 2 ? red : blue;
    mesh->material.mainTexture = Texture::FromPixels(4, 4, halves);
    EXPECT_EQ(WorldPixel({0.5f, 1}), red);
    EXPECT_EQ(WorldPixel({1.5f, 1}), blue);
    // One repeat now takes one unit instead of two: red up to 0.5, blue up to 1, then red again.
    mesh->material.mainTextureScale = {2, 1};
    EXPECT_EQ(WorldPixel({0.25f, 1}), red);
    EXPECT_EQ(WorldPixel({0.75f, 1}), blue);
    EXPECT_EQ(WorldPixel({1.25f, 1}), red);
    mesh->material.color = {0, 0, 0, 0};
    EXPECT_EQ(WorldPixel({0.25f, 1}), black);
}
