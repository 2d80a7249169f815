#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

// Triangles in the object's local space with texture coordinates and optional vertex colours.
// Code edits the vertices and writes them back (a water surface that dips where things fall in).
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<Color> colors;  // empty: white

    void SetVertices(std::vector<Vector3> value) { vertices = std::move(value); }
    const std::vector<Vector3>& GetVertices() const { return vertices; }
    // A rectangle of `columns` × `rows` cells from (0, 0) to size, uv 0..1 across it. Vertices run
    // row by row from the bottom-left corner.
    static Mesh Grid(Vector2 size, int columns, int rows);
    // False when a triangle names a vertex that does not exist.
    bool IsValid() const;

    static void Describe(FieldBuilder<Mesh>& f);
};

// Content shorthand for a grid mesh.
struct MeshGrid {
    Vector2 size{0.0f};
    int columns = 1;
    int rows = 1;
    static void Describe(FieldBuilder<MeshGrid>& f);
};

}  // namespace engine
