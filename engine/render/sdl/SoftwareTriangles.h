#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// SDL's software renderer (2.26) works out every pixel of a triangle in 32-bit fixed point, and
// the sums overflow for a large triangle of a large texture, as a sprite seen close up is: it then
// reads texels from outside the texture, smearing the picture or crashing. Cut along a grid of
// square tiles `tile` pixels across, bounded by the image, the same picture stays within the
// renderer's range. A cut point depends only on the edge and the grid line, so triangles that
// shared an edge still meet without a crack. A triangle inside one tile passes unchanged.
// Writes the triangles (three indices each, into `outVertices`) to the two lists, replacing what
// they held.
void FitTrianglesForSoftware(const PackedVertex* vertices, const int* indices, int indexCount,
                             float width, float height, float tile,
                             std::vector<PackedVertex>& outVertices, std::vector<int>& outIndices);

}  // namespace engine
