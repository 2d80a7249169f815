#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform with the material's main texture (white when none),
// tinted by the material colour; the main texture's offset and scale move and repeat it. Content
// gives the mesh whole ("mesh") or as a grid ("grid": {"size": [w, h], "columns", "rows"}).
class MeshRenderer : public Drawable {
public:
    Mesh mesh;
    MeshGrid grid;

    Mesh& GetMesh() { return mesh; }

    void Awake() override;
    void Draw(DrawContext& context) override;
    Bounds WorldBounds() const override;
    static void Describe(FieldBuilder<Component>& f);
};

}  // namespace engine
