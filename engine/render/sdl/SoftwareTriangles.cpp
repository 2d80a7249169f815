#include "engine/render/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A triangle cut by four lines has at most seven corners.
constexpr int maxCorners = 3 + 4;

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

PackedVertex Mix(const PackedVertex& a, const PackedVertex& b, float t) {
    PackedVertex m;
    m.x = a.x + (b.x - a.x) * t;
    m.y = a.y + (b.y - a.y) * t;
    m.r = Mix(a.r, b.r, t);
    m.g = Mix(a.g, b.g, t);
    m.b = Mix(a.b, b.b, t);
    m.a = Mix(a.a, b.a, t);
    m.u = a.u + (b.u - a.u) * t;
    m.v = a.v + (b.v - a.v) * t;
    return m;
}

bool Before(const PackedVertex& a, const PackedVertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

float& Along(PackedVertex& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A corner of a piece, with the edges of the whole triangle it lies on (bit k: the edge from
// corner k to corner k + 1).
struct Corner {
    PackedVertex v;
    unsigned edges = 0;
};

struct Piece {
    std::array<Corner, maxCorners> corners;
    int count = 0;

    void Add(const Corner& c) {
        if (count < maxCorners) corners[static_cast<size_t>(count++)] = c;
    }
};

// Every cut point is worked out from the whole triangle, never from a piece of it: from the
// ends of the triangle's edge, lower end first, when it lies on one, and by the triangle's own
// blend of its corners inside it. The same point then comes out for every tile that meets it and
// for the neighbour across a shared edge, and the pieces meet without a crack.
class Cutter {
public:
    explicit Cutter(const std::array<PackedVertex, 3>& t) : whole(t) {
        const float area =
            (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        inverseArea = area != 0.0f ? 1.0f / area : 0.0f;
    }

    // Keeps what lies on the line `at` along `axis` or past it, towards larger values when
    // `upward`, smaller ones otherwise (one step of Sutherland-Hodgman).
    Piece Cut(const Piece& in, int axis, float at, bool upward) const {
        Piece out;
        const auto side = [&](Corner c) {
            const float d = Along(c.v, axis) - at;
            return upward ? d : -d;
        };
        for (int i = 0; i < in.count; ++i) {
            const Corner& p = in.corners[static_cast<size_t>(i)];
            const Corner& q = in.corners[static_cast<size_t>((i + 1) % in.count)];
            const bool pIn = side(p) >= 0.0f;
            if (pIn) out.Add(p);
            if (pIn != (side(q) >= 0.0f)) out.Add(Crossing(p, q, axis, at));
        }
        return out;
    }

private:
    Corner Crossing(const Corner& p, const Corner& q, int axis, float at) const {
        if (const unsigned shared = p.edges & q.edges) {
            const int k = shared & 1u ? 0 : (shared & 2u ? 1 : 2);
            PackedVertex a = whole[static_cast<size_t>(k)];
            PackedVertex b = whole[static_cast<size_t>((k + 1) % 3)];
            if (Before(b, a)) std::swap(a, b);
            const float span = Along(b, axis) - Along(a, axis);
            Corner c{Mix(a, b, span != 0.0f ? (at - Along(a, axis)) / span : 0.0f), 1u << k};
            Along(c.v, axis) = at;
            return c;
        }
        // Along an earlier cut: a corner of the tile inside the triangle.
        PackedVertex a = p.v;
        PackedVertex b = q.v;
        if (Before(b, a)) std::swap(a, b);
        const float span = Along(b, axis) - Along(a, axis);
        const PackedVertex m = Mix(a, b, span != 0.0f ? (at - Along(a, axis)) / span : 0.0f);
        Corner c{Blend(m.x, m.y, m), 0u};
        Along(c.v, axis) = at;
        return c;
    }

    // The triangle's colour and texture place at (x, y); `fallback` for a triangle without area.
    PackedVertex Blend(float x, float y, const PackedVertex& fallback) const {
        if (inverseArea == 0.0f) return fallback;
        const PackedVertex& a = whole[0];
        const PackedVertex& b = whole[1];
        const PackedVertex& c = whole[2];
        const float wb = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) * inverseArea;
        const float wc = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) * inverseArea;
        const float wa = 1.0f - wb - wc;
        const auto byte = [&](std::uint8_t ca, std::uint8_t cb, std::uint8_t cc) {
            const float value = wa * static_cast<float>(ca) + wb * static_cast<float>(cb) +
                                wc * static_cast<float>(cc);
            return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
        };
        PackedVertex m;
        m.x = x;
        m.y = y;
        m.r = byte(a.r, b.r, c.r);
        m.g = byte(a.g, b.g, c.g);
        m.b = byte(a.b, b.b, c.b);
        m.a = byte(a.a, b.a, c.a);
        m.u = wa * a.u + wb * b.u + wc * c.u;
        m.v = wa * a.v + wb * b.v + wc * c.v;
        return m;
    }

    std::array<PackedVertex, 3> whole;
    float inverseArea = 0.0f;
};

}  // namespace

void FitTrianglesForSoftware(const PackedVertex* vertices, const int* indices, int indexCount,
                             float width, float height, float tile,
                             std::vector<PackedVertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    const float step = std::max(tile, 16.0f);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const std::array<PackedVertex, 3> t{vertices[indices[i]], vertices[indices[i + 1]],
                                            vertices[indices[i + 2]]};
        const auto [left, right] = std::minmax({t[0].x, t[1].x, t[2].x});
        const auto [top, bottom] = std::minmax({t[0].y, t[1].y, t[2].y});
        // Not a finite triangle over the image: nothing of it can be seen.
        if (!(right >= 0.0f && left <= width && bottom >= 0.0f && top <= height)) continue;
        const Cutter cutter(t);
        Piece triangle;
        // Corner k lies on edge k (from it to the next corner) and on the edge before it.
        for (int k = 0; k < 3; ++k)
            triangle.Add({t[static_cast<size_t>(k)], (1u << k) | (1u << ((k + 2) % 3))});
        const int firstColumn = static_cast<int>(std::floor(std::max(left, 0.0f) / step));
        const int lastColumn = static_cast<int>(std::floor(std::min(right, width) / step));
        const int firstRow = static_cast<int>(std::floor(std::max(top, 0.0f) / step));
        const int lastRow = static_cast<int>(std::floor(std::min(bottom, height) / step));
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const float x0 = static_cast<float>(column) * step;
                const float x1 = std::min(x0 + step, width);
                const float y0 = static_cast<float>(row) * step;
                const float y1 = std::min(y0 + step, height);
                if (x1 <= x0 || y1 <= y0) continue;  // the image's own edge
                Piece p = cutter.Cut(triangle, 0, x0, true);
                p = cutter.Cut(p, 0, x1, false);
                p = cutter.Cut(p, 1, y0, true);
                p = cutter.Cut(p, 1, y1, false);
                // What is left is convex: a fan from its first corner covers it.
                for (int k = 1; k + 1 < p.count; ++k) {
                    const int first = static_cast<int>(outVertices.size());
                    outVertices.push_back(p.corners[0].v);
                    outVertices.push_back(p.corners[static_cast<size_t>(k)].v);
                    outVertices.push_back(p.corners[static_cast<size_t>(k + 1)].v);
                    outIndices.insert(outIndices.end(), {first, first + 1, first + 2});
                }
            }
        }
    }
}

}  // namespace engine
