#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// SDL's software renderer (2.26) finds a texel by multiplying a triangle's area, in its own fixed
// point units, by the texel coordinates of one corner in 32-bit integers. A triangle that is
// large on screen and textured from a large texture overflows that product and reads far outside
// the texture: wrong pixels, or a crash. Such triangles are cut into pieces small enough first.
//
// The pieces come from cutting every triangle of the list by the same lines: the edges of
// `target` (nothing outside it is drawn anyway) and a grid of diagonal lines. Neighbouring
// triangles are cut at the same points of their shared edges, so no seams open between them, and
// no piece of an upright sprite is an upright rectangle (which the software renderer would copy
// with its texel rectangle rounded to whole texels).
//
// Fills `outVertices` and `outIndices` and returns true when any triangle needs cutting; returns
// false, leaving them alone, when the triangles can be drawn as they are.
bool CutForSoftwareRenderer(const PackedVertex* vertices, int vertexCount, const int* indices,
                            int indexCount, int textureWidth, int textureHeight,
                            const ScreenRect& target, std::vector<PackedVertex>& outVertices,
                            std::vector<int>& outIndices);

}  // namespace engine
