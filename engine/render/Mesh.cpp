/*
 * Builds flat grid meshes, checks that triangle indices can be followed, and names the fields of
 * meshes and grids.
 */
#include "engine/render/Mesh.h"

namespace engine {

Mesh Mesh::Grid(Vector2 size, int columns, int rows) {
    Mesh mesh;
    // At least one cell each way, so the divisions for u and v never divide by zero.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(columns);
            const float v = static_cast<float>(j) / static_cast<float>(rows);
            mesh.vertices.emplace_back(u * size.x, v * size.y, 0.0f);
            mesh.uv.emplace_back(u, v);
        }
    }
    const int stride = columns + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // a is the cell's lower-left vertex. With 2 columns the stride is 3, so the first cell
            // gives triangles 0, 1, 4 and 0, 4, 3, sharing the diagonal.
            const int a = j * stride + i;
            for (int k : {a, a + 1, a + stride + 1, a, a + stride + 1, a + stride}) {
                mesh.triangles.push_back(k);
            }
        }
    }
    return mesh;
}

// An empty triangle list passes, so callers test for that themselves.
bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
    }
    return true;
}

void Mesh::Describe(FieldBuilder<Mesh>& f) {
    f.Field("vertices", &Mesh::vertices)
        .Field("uv", &Mesh::uv)
        .Field("triangles", &Mesh::triangles)
        .Field("colors", &Mesh::colors);
}

void MeshGrid::Describe(FieldBuilder<MeshGrid>& f) {
    f.Field("size", &MeshGrid::size)
        .Field("columns", &MeshGrid::columns)
        .Field("rows", &MeshGrid::rows);
}

}  // namespace engine
