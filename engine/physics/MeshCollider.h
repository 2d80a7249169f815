#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A mesh in the object's space. Convex: the hull of the vertices (the only form a moving body
// can carry). Otherwise the triangles (three vertex indices each) form a static surface; on a
// moving body such a mesh is used as its hull, with a warning.
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    static void Describe(FieldBuilder<Component>& f);
    ColliderShape GetShape() const override;
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

private:
    int revision = 0;
};

}  // namespace engine
