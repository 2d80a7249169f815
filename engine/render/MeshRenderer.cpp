/*
 * Turns a mesh into screen-space triangles each time it is drawn. Awake settles the geometry,
 * WorldBounds gives the rectangle the renderer culls by, and Draw transforms the vertices afresh,
 * so edits to the mesh or material show in the next draw. No transformed copy is kept between
 * draws.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshRenderer::Awake() {
    // A mesh given whole wins over the grid, and a grid with no width or height builds nothing.
    if (mesh.vertices.empty() && grid.size.x != 0.0f && grid.size.y != 0.0f) {
        mesh = Mesh::Grid(grid.size, grid.columns, grid.rows);
    }
}

void MeshRenderer::Draw(DrawContext& context) {
    if (mesh.vertices.empty() || mesh.triangles.empty()) return;
    if (!mesh.IsValid()) {
        // Drawn from nothing rather than from memory that is not there.
        return;
    }
    // Read right to left: local to world, then world to screen.
    const Matrix4 m = context.worldToScreen * GetTransform().LocalToWorldMatrix();
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = Vector2(m * Vector4(mesh.vertices[i], 1.0f));
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v.color = Tinted(c);
        // Mesh uv has v up; textures have v down.
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        // Scale applies before offset: u = 1 with scale 2 and offset 0.5 gives 2.5, so the texture
        // repeats across the mesh.
        const Vector2 moved = uv * material.mainTextureScale + material.mainTextureOffset;
        v.uv = {moved.x, 1.0f - moved.y};
    }
    const std::shared_ptr<Texture>& texture =
        material.mainTexture ? material.mainTexture : Texture::White();
    context.list.WrappedTriangles(texture, vertices.data(), mesh.triangles.data(),
                                  mesh.triangles.size());
}

Drawable::Bounds MeshRenderer::WorldBounds() const {
    const Matrix4 m = GetTransform().LocalToWorldMatrix();
    // Without vertices nothing would be included in the bounds, so the object's position stands in
    // as a point.
    if (mesh.vertices.empty()) {
        const Vector2 at(GetTransform().Position());
        return {at, at};
    }
    Bounds b = Bounds::Empty();
    for (const Vector3& v : mesh.vertices)
        b.Include(Vector2(m * Vector4(v, 1.0f)));
    return b;
}

void MeshRenderer::Describe(FieldBuilder<Component>& f) {
    Drawable::Describe(f);
    f.Field("mesh", &MeshRenderer::mesh).Field("grid", &MeshRenderer::grid);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::MeshRenderer, "MeshRenderer")
