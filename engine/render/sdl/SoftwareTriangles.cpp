#include "engine/render/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {
namespace {

// The renderer's product has to stay below 2^31; half of that leaves room for its rounding.
constexpr double productLimit = 1073741824.0;
// Its area unit: corners are held in half pixels, and the area is doubled.
constexpr double areaUnitsPerPixel = 8.0;
// Cells never get smaller than this, whatever texture coordinates come in.
constexpr double smallestCell = 8.0;

// The largest texel coordinate a corner names, rounded up.
double LargestTexel(const PackedVertex& v, int width, int height) {
    return std::max(std::abs(static_cast<double>(v.u) * width),
                    std::abs(static_cast<double>(v.v) * height)) +
           1.0;
}

double Area(const PackedVertex& a, const PackedVertex& b, const PackedVertex& c) {
    return 0.5 * std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                          static_cast<double>(c.x - a.x) * (b.y - a.y));
}

// A line n . p = c. An edge's line is made from its ends in one fixed order, so the two
// triangles sharing the edge hold the very same line.
struct Line {
    double nx;
    double ny;
    double c;
    auto Key() const { return std::tie(nx, ny, c); }
    double Side(const PackedVertex& v) const { return nx * v.x + ny * v.y - c; }

    static Line Through(const PackedVertex& p, const PackedVertex& q) {
        const bool ordered = std::tie(p.x, p.y) < std::tie(q.x, q.y);
        const PackedVertex& a = ordered ? p : q;
        const PackedVertex& b = ordered ? q : p;
        const double nx = static_cast<double>(b.y) - a.y;
        const double ny = static_cast<double>(a.x) - b.x;
        return {nx, ny, nx * a.x + ny * a.y};
    }
};

// Where two lines meet, the same to the last bit whichever comes first; `fallback` for lines
// that do not meet in one point.
Vector2 Meet(const Line& first, const Line& second, Vector2 fallback) {
    const bool ordered = first.Key() < second.Key();
    const Line& a = ordered ? first : second;
    const Line& b = ordered ? second : first;
    const double det = a.nx * b.ny - a.ny * b.nx;
    const Vector2 p{static_cast<float>((a.c * b.ny - a.ny * b.c) / det),
                    static_cast<float>((a.nx * b.c - a.c * b.nx) / det)};
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : fallback;
}

// A piece's corner and the line its edge to the next corner lies on.
struct Corner {
    PackedVertex vertex;
    Line next;
};

// A triangle's colour and texture coordinates at any point of its plane.
class TrianglePlane {
public:
    TrianglePlane(const PackedVertex& a, const PackedVertex& b, const PackedVertex& c)
        : corners{a, b, c} {
        const double det = static_cast<double>(b.x - a.x) * (c.y - a.y) -
                           static_cast<double>(c.x - a.x) * (b.y - a.y);
        inverseArea = det != 0.0 ? 1.0 / det : 0.0;
    }
    bool Flat() const { return inverseArea == 0.0; }

    PackedVertex At(Vector2 p) const {
        const PackedVertex& a = corners[0];
        const PackedVertex& b = corners[1];
        const PackedVertex& c = corners[2];
        const double wb = ((p.x - a.x) * static_cast<double>(c.y - a.y) -
                           static_cast<double>(c.x - a.x) * (p.y - a.y)) *
                          inverseArea;
        const double wc = (static_cast<double>(b.x - a.x) * (p.y - a.y) -
                           (p.x - a.x) * static_cast<double>(b.y - a.y)) *
                          inverseArea;
        auto mix = [wb, wc](double va, double vb, double vc) {
            return va + (vb - va) * wb + (vc - va) * wc;
        };
        auto byte = [&mix](std::uint8_t va, std::uint8_t vb, std::uint8_t vc) {
            return static_cast<std::uint8_t>(std::clamp(std::lround(mix(va, vb, vc)), 0L, 255L));
        };
        // A point found where two lines meet may lie a hair outside the triangle: its texture
        // coordinates stay within the corners' (SDL refuses a draw with any outside 0..1).
        auto coordinate = [&mix](float va, float vb, float vc) {
            const auto value = static_cast<float>(mix(va, vb, vc));
            return std::clamp(value, std::min({va, vb, vc}), std::max({va, vb, vc}));
        };
        return {p.x,
                p.y,
                byte(a.r, b.r, c.r),
                byte(a.g, b.g, c.g),
                byte(a.b, b.b, c.b),
                byte(a.a, b.a, c.a),
                coordinate(a.u, b.u, c.u),
                coordinate(a.v, b.v, c.v)};
    }

private:
    PackedVertex corners[3];
    double inverseArea = 0.0;
};

// Keeps the part of a convex piece where line.Side >= 0. A new corner is where the cutting line
// meets the line of the edge it cuts, so two triangles sharing that edge get the very same point
// and the renderer leaves no gap between them.
void Keep(std::vector<Corner>& piece, const Line& line, const TrianglePlane& plane,
          std::vector<Corner>& scratch) {
    scratch.clear();
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& from = piece[i];
        const bool fromIn = line.Side(from.vertex) >= 0.0;
        const bool toIn = line.Side(piece[(i + 1) % n].vertex) >= 0.0;
        if (fromIn) scratch.push_back(from);
        if (fromIn == toIn) continue;
        const PackedVertex& to = piece[(i + 1) % n].vertex;
        const float t =
            static_cast<float>(line.Side(from.vertex) / (line.Side(from.vertex) - line.Side(to)));
        const Vector2 between{from.vertex.x + (to.x - from.vertex.x) * t,
                              from.vertex.y + (to.y - from.vertex.y) * t};
        const PackedVertex crossing = plane.At(Meet(from.next, line, between));
        // Leaving, the piece runs along the cutting line to where it comes back in.
        scratch.push_back({crossing, fromIn ? line : from.next});
    }
    piece.swap(scratch);
}

}  // namespace

bool CutForSoftwareRenderer(const PackedVertex* vertices, int vertexCount, const int* indices,
                            int indexCount, int textureWidth, int textureHeight,
                            const ScreenRect& target, std::vector<PackedVertex>& outVertices,
                            std::vector<int>& outIndices) {
    auto valid = [vertexCount](const int* t) {
        return std::all_of(t, t + 3, [vertexCount](int i) { return i >= 0 && i < vertexCount; });
    };
    bool needed = false;
    double texel = 1.0;
    for (int i = 0; i + 3 <= indexCount; i += 3) {
        if (!valid(indices + i)) continue;
        const PackedVertex& a = vertices[indices[i]];
        const PackedVertex& b = vertices[indices[i + 1]];
        const PackedVertex& c = vertices[indices[i + 2]];
        const double largest = std::max({LargestTexel(a, textureWidth, textureHeight),
                                         LargestTexel(b, textureWidth, textureHeight),
                                         LargestTexel(c, textureWidth, textureHeight)});
        texel = std::max(texel, largest);
        if (areaUnitsPerPixel * Area(a, b, c) * largest > productLimit) needed = true;
    }
    if (!needed) return false;

    // Diagonal cells `cell` apart in x + y and in x - y hold cell^2 / 2 square pixels each: the
    // pieces of every triangle stay below the limit with the largest texel of the list.
    const double cell = std::max(
        smallestCell, std::floor(std::sqrt(productLimit / (areaUnitsPerPixel * 0.5 * texel))));
    const auto x0 = static_cast<double>(target.x), y0 = static_cast<double>(target.y);
    const Line edges[4] = {
        {1, 0, x0}, {-1, 0, -(x0 + target.width)}, {0, 1, y0}, {0, -1, -(y0 + target.height)}};
    outVertices.clear();
    outIndices.clear();
    std::vector<Corner> shape, piece, scratch;
    for (int i = 0; i + 3 <= indexCount; i += 3) {
        if (!valid(indices + i)) continue;
        const PackedVertex& a = vertices[indices[i]];
        const PackedVertex& b = vertices[indices[i + 1]];
        const PackedVertex& c = vertices[indices[i + 2]];
        const TrianglePlane plane(a, b, c);
        if (plane.Flat()) continue;
        shape = {{a, Line::Through(a, b)}, {b, Line::Through(b, c)}, {c, Line::Through(c, a)}};
        for (const Line& edge : edges)
            Keep(shape, edge, plane, scratch);
        if (shape.size() < 3) continue;
        double sumMin = 1e30, sumMax = -1e30, differenceMin = 1e30, differenceMax = -1e30;
        for (const Corner& corner : shape) {
            const double x = corner.vertex.x, y = corner.vertex.y;
            sumMin = std::min(sumMin, x + y);
            sumMax = std::max(sumMax, x + y);
            differenceMin = std::min(differenceMin, x - y);
            differenceMax = std::max(differenceMax, x - y);
        }
        // Whole multiples of a whole cell: every triangle is cut by exactly the same lines.
        const auto first = [cell](double low) { return static_cast<long>(std::floor(low / cell)); };
        for (long ks = first(sumMin); static_cast<double>(ks) * cell < sumMax; ++ks) {
            for (long kd = first(differenceMin); static_cast<double>(kd) * cell < differenceMax;
                 ++kd) {
                const double s = static_cast<double>(ks) * cell;
                const double d = static_cast<double>(kd) * cell;
                piece = shape;
                for (const Line& side : {Line{1, 1, s}, Line{-1, -1, -(s + cell)}, Line{1, -1, d},
                                         Line{-1, 1, -(d + cell)}}) {
                    Keep(piece, side, plane, scratch);
                }
                if (piece.size() < 3) continue;
                const int base = static_cast<int>(outVertices.size());
                for (const Corner& corner : piece)
                    outVertices.push_back(corner.vertex);
                for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k) {
                    outIndices.insert(outIndices.end(), {base, base + k, base + k + 1});
                }
            }
        }
    }
    return true;
}

}  // namespace engine
