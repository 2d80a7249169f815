/*
 * Collects sprites, quads, text and triangles into shared vertex and index arrays, split into
 * batches that Submit draws in the order they were added. Each shape ends in Append, which asks
 * BatchFor whether the last batch can grow or a new one must start. Sprites with a uv offset and
 * wrapped triangles are first cut into single repeats by AppendWrapped. The clip on top of the
 * stack is copied into a batch when it starts, so pushing or popping affects only what is added
 * afterwards.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    // Written as a negated test so that NaN also ends here; converting NaN to an integer is
    // undefined. Adding 0.5 below rounds to the nearest step: 0.5 becomes 128.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

PackedVertex Pack(const Vertex& v) {
    return {v.position.x,
            v.position.y,
            ToByte(v.color.r),
            ToByte(v.color.g),
            ToByte(v.color.b),
            ToByte(v.color.a),
            v.uv.x,
            v.uv.y};
}

// No clip equals only no clip. An empty rectangle is a different state, since it hides what is
// drawn under it.
bool SameClip(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

// Keeps the part of a convex polygon where sign * (uv[axis] - edge) >= 0.
void ClipPolygon(std::vector<Vertex>& polygon, int axis, float edge, float sign,
                 std::vector<Vertex>& scratch) {
    // The polygon is rebuilt in scratch edge by edge and then swapped in, so corner order survives
    // and both buffers keep their memory for the next cut.
    scratch.clear();
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % n];
        const float da = sign * (a.uv[axis] - edge);
        const float db = sign * (b.uv[axis] - edge);
        if (da >= 0.0f) scratch.push_back(a);
        // The edge crosses the line, so a new corner goes where the distance reaches zero: da =
        // 0.25 and db = -0.75 give t = 0.25. The signs differ here, so the divisor cannot be zero.
        // A corner exactly on the line counts as inside.
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(Lerp(a, b, da / (da - db)));
    }
    polygon.swap(scratch);
}

// Limits the repeats cut along each axis, so one triangle costs at most 64 x 64 cells however far
// its uv stretches. Repeats past the limit are not drawn.
constexpr int maxWrapCells = 64;

}  // namespace

// The clip stack is emptied too, so a clip left pushed does not carry over into the next list.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clips.clear();
}

DrawList::Batch& DrawList::BatchFor(const std::shared_ptr<Texture>& texture) {
    const std::shared_ptr<Texture>& t = texture ? texture : Texture::White();
    std::optional<ScreenRect> clip;
    if (!clips.empty()) clip = clips.back();
    if (!batches.empty()) {
        Batch& last = batches.back();
        // Only the last batch may grow. Joining an earlier one would draw this shape beneath what
        // was added in between, so textures A, B, A make three batches.
        if (last.texture == t && SameClip(last.clip, clip)) return last;
    }
    Batch batch;
    batch.texture = t;
    batch.firstVertex = static_cast<int>(vertices.size());
    batch.firstIndex = static_cast<int>(indices.size());
    batch.clip = clip;
    batches.push_back(std::move(batch));
    return batches.back();
}

void DrawList::Append(const std::shared_ptr<Texture>& texture, const PackedVertex* v,
                      size_t vertexCount, const int* triangleIndices, size_t indexCount) {
    if (vertexCount == 0 || indexCount < 3) return;
    // A body flung to infinity by a bad physics step draws nothing rather than garbage.
    for (size_t i = 0; i < vertexCount; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) ||
            !std::isfinite(v[i].v)) {
            return;
        }
    }
    // The batch must be found before the vertices go in, because a new batch takes its start from
    // the current array sizes. Indices count from the batch's own first vertex: for a second quad
    // base is 4, and its corner 2 is stored as 6.
    Batch& batch = BatchFor(texture);
    const int base = batch.vertexCount;
    vertices.insert(vertices.end(), v, v + vertexCount);
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        const int a = triangleIndices[i], b = triangleIndices[i + 1], c = triangleIndices[i + 2];
        // A triangle naming a vertex that is not there is dropped, never drawn from garbage.
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= vertexCount) {
            continue;
        }
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
        batch.indexCount += 3;
    }
    // Vertices of dropped triangles are counted as well, since they are in the array; otherwise
    // the next base would point at the wrong ones.
    batch.vertexCount += static_cast<int>(vertexCount);
}

void DrawList::Triangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> in,
                         std::span<const int> triangleIndices) {
    std::vector<PackedVertex> packed;
    packed.reserve(in.size());
    for (const Vertex& v : in)
        packed.push_back(Pack(v));
    Append(texture, packed.data(), packed.size(), triangleIndices.data(), triangleIndices.size());
}

void DrawList::Quad(const ScreenRect& rect, const Color& color) {
    const Vector2 corners[4] = {{rect.x, rect.y},
                                {rect.x + rect.width, rect.y},
                                {rect.x + rect.width, rect.y + rect.height},
                                {rect.x, rect.y + rect.height}};
    Quad(corners, color);
}

void DrawList::Quad(const Vector2 (&corners)[4], const Color& color) {
    PackedVertex v[4];
    for (int i = 0; i < 4; ++i) {
        // The four corners share one uv, the middle of the texture, so no texture edge or gradient
        // shows across the quad.
        v[i] = Pack({corners[i], color, {0.5f, 0.5f}});
    }
    static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
    Append(Texture::White(), v, 4, quad, 6);
}

void DrawList::Image(const Sprite& sprite, const ScreenRect& rect, const Color& color,
                     SpriteDrawMode mode, float borderScale) {
    SpriteQuad quad;
    quad.sprite = &sprite;
    quad.size = {rect.width, rect.height};
    quad.color = color;
    quad.mode = mode;
    quad.borderScale = borderScale;
    // The rectangle already fixes where the image goes, so the sprite's pivot must not shift it.
    quad.pivotAtOrigin = false;
    AddSprite(quad, Affine2::FromScreenRect(rect));
}

void DrawList::Text(const TextStyle& style, const ScreenRect& rect, std::string_view text) {
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    if (!font || text.empty()) return;
    TextLayout layout =
        TextLayout::Make(*font, text, style.size, rect.width, style.wrap, style.lineSpacing);
    layout.Align(style.alignment, {rect.width, rect.height});
    for (const auto& line : layout.lines) {
        std::shared_ptr<Texture> texture = font->LineTexture(line.text, style.size);
        // The layout has already placed each line, so skipping one leaves the others where they
        // are.
        if (!texture) continue;
        // Whole pixels, together with the texture's own size below, map each texel to one pixel; a
        // fractional position could blur the letters.
        const float x = std::round(rect.x + line.offset.x);
        const float y = std::round(rect.y + line.offset.y);
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        const Vertex v[4] = {{{x, y}, style.color, {0, 0}},
                             {{x + w, y}, style.color, {1, 0}},
                             {{x + w, y + h}, style.color, {1, 1}},
                             {{x, y + h}, style.color, {0, 1}}};
        static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
        Triangles(texture, v, quad);
    }
}

void DrawList::PushClip(const ScreenRect& rect) {
    ScreenRect clip = rect;
    if (!clips.empty()) {
        const ScreenRect& outer = clips.back();
        const float x0 = std::max(clip.x, outer.x);
        const float y0 = std::max(clip.y, outer.y);
        const float x1 = std::min(clip.x + clip.width, outer.x + outer.width);
        const float y1 = std::min(clip.y + clip.height, outer.y + outer.height);
        // With an outer clip from 0 to 100, an inner one from 80 to 130 keeps a width of 20. One
        // starting at 150 would get -50, which becomes 0: an empty clip that still takes its place
        // on the stack, so its PopClip removes the right entry.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips.push_back(clip);
}

void DrawList::PopClip() {
    if (!clips.empty()) clips.pop_back();
}

void DrawList::AddSprite(const SpriteQuad& quad, const Affine2& placeIn) {
    if (quad.sprite == nullptr || !quad.sprite->texture) return;
    const Sprite& sprite = *quad.sprite;
    const float texW = static_cast<float>(sprite.texture->Width());
    const float texH = static_cast<float>(sprite.texture->Height());
    if (texW <= 0 || texH <= 0 || sprite.rect.width <= 0 || sprite.rect.height <= 0) return;

    // Flipping mirrors the sprite about its origin.
    Affine2 place = placeIn;
    if (quad.flipX) place.x = -place.x;
    if (quad.flipY) place.y = -place.y;

    const float w = quad.size.x;
    const float h = quad.size.y;
    // The pivot is a fraction of the size: (0.5, 0.5) with a size of 2 x 4 starts the sprite at
    // (-1, -2), centred on its origin.
    const Vector2 origin =
        quad.pivotAtOrigin ? Vector2(-sprite.pivot.x * w, -sprite.pivot.y * h) : Vector2(0.0f);

    // Cut lines across the drawn rectangle (positions) and across the sprite (local uv, v up).
    std::array<float, 4> xs{}, ys{}, us{}, vs{};
    int columns = 1;
    int rows = 1;
    xs[0] = origin.x;
    ys[0] = origin.y;
    us[0] = 0.0f;
    vs[0] = 0.0f;
    if (quad.mode == SpriteDrawMode::sliced && sprite.HasBorder()) {
        float left = sprite.border.x * quad.borderScale;
        float bottom = sprite.border.y * quad.borderScale;
        float right = sprite.border.z * quad.borderScale;
        float top = sprite.border.w * quad.borderScale;
        // A size smaller than the borders shrinks them in proportion.
        if (left + right > std::abs(w) && left + right > 0) {
            // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
            // middle column has no width.
            const float k = std::abs(w) / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > std::abs(h) && bottom + top > 0) {
            const float k = std::abs(h) / (bottom + top);
            bottom *= k;
            top *= k;
        }
        columns = rows = 3;
        xs = {origin.x, origin.x + left, origin.x + w - right, origin.x + w};
        ys = {origin.y, origin.y + bottom, origin.y + h - top, origin.y + h};
        // The uv cuts use the unscaled border, because borderScale changes only the drawn size. A
        // border of 8 in a rectangle 32 wide cuts at 0.25 and 0.75, so the corners keep their part
        // of the picture while the middle stretches.
        us = {0.0f, sprite.border.x / sprite.rect.width, 1.0f - sprite.border.z / sprite.rect.width,
              1.0f};
        vs = {0.0f, sprite.border.y / sprite.rect.height,
              1.0f - sprite.border.w / sprite.rect.height, 1.0f};
    } else {
        xs[1] = origin.x + w;
        ys[1] = origin.y + h;
        us[1] = 1.0f;
        vs[1] = 1.0f;
    }

    // The sprite's rectangle in texture uv: local (u, v up) maps to (u0 + u * du, v1 - v * dv).
    const float u0 = sprite.rect.x / texW;
    const float du = sprite.rect.width / texW;
    // Local v = 0 is the sprite's bottom, which has the larger texture v. For y = 16 and height 32
    // in a texture 64 high, v1 is 0.75 and dv is 0.5, so local v = 1 maps to 0.25.
    const float v1 = (sprite.rect.y + sprite.rect.height) / texH;
    const float dv = sprite.rect.height / texH;

    const bool wraps = quad.uvOffset.x != 0.0f || quad.uvOffset.y != 0.0f;
    // Sized for the sliced case: 4 x 4 corners and nine cells of six indices. A plain sprite uses
    // the first four corners and six indices.
    std::array<Vertex, 16> grid{};
    std::array<int, 54> tris{};
    int triCount = 0;
    const int stride = columns + 1;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            Vertex& v = grid[static_cast<size_t>(j * stride + i)];
            v.position = place.Apply({xs[static_cast<size_t>(i)], ys[static_cast<size_t>(j)]});
            v.color = quad.color;
            const float lu = us[static_cast<size_t>(i)];
            const float lv = vs[static_cast<size_t>(j)];
            // Wrapped geometry is cut in the sprite's local uv and mapped afterwards.
            v.uv = wraps ? Vector2(lu + quad.uvOffset.x, lv + quad.uvOffset.y)
                         : Vector2(u0 + lu * du, v1 - lv * dv);
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // The corners of one cell in order around it. For a plain sprite the stride is 2,
            // which gives 0, 1, 3, 2 and the triangles 0-1-3 and 0-3-2.
            const int a = j * stride + i;
            const int b = a + 1;
            const int c = a + stride + 1;
            const int d = a + stride;
            for (int k : {a, b, c, a, c, d})
                tris[static_cast<size_t>(triCount++)] = k;
        }
    }
    const int vertexCount = (columns + 1) * (rows + 1);
    if (wraps) {
        // Local v runs up while texture v runs down: map with a negative height from the top edge.
        AppendWrapped(sprite.texture, grid.data(), tris.data(), static_cast<size_t>(triCount),
                      {u0, v1}, {du, -dv});
        return;
    }
    PackedVertex packed[16];
    for (int i = 0; i < vertexCount; ++i)
        packed[i] = Pack(grid[static_cast<size_t>(i)]);
    Append(sprite.texture, packed, static_cast<size_t>(vertexCount), tris.data(),
           static_cast<size_t>(triCount));
}

// Here one repeat is the whole texture. The indices must name existing vertices: no vertex count
// is passed, and Append checks only the pieces made from them.
void DrawList::WrappedTriangles(const std::shared_ptr<Texture>& texture, const Vertex* v,
                                const int* triangleIndices, size_t indexCount) {
    AppendWrapped(texture, v, triangleIndices, indexCount, {0.0f, 0.0f}, {1.0f, 1.0f});
}

// Cuts each triangle along whole uv values and maps each piece into the rectangle given by uvMin
// and uvSize. Plain texture repeat could not do this for a sprite that fills part of its texture,
// as it would run into the neighbouring pictures.
void DrawList::AppendWrapped(const std::shared_ptr<Texture>& texture, const Vertex* v,
                             const int* triangleIndices, size_t indexCount, Vector2 uvMin,
                             Vector2 uvSize) {
    std::vector<Vertex> polygon;
    std::vector<Vertex> scratch;
    std::vector<PackedVertex> out;
    std::vector<int> fan;
    for (size_t t = 0; t + 3 <= indexCount; t += 3) {
        Vertex tri[3] = {v[triangleIndices[t]], v[triangleIndices[t + 1]],
                         v[triangleIndices[t + 2]]};
        float minU = std::min({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
        float minV = std::min({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
        if (!std::isfinite(minU) || !std::isfinite(minV)) continue;
        // Whole repeats change nothing: move the triangle next to the origin first.
        const float shiftU = std::floor(minU);
        const float shiftV = std::floor(minV);
        for (Vertex& c : tri)
            c.uv -= Vector2(shiftU, shiftV);
        const float maxU = std::max({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
        const float maxV = std::max({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
        // A triangle from u = 2.3 to 4.1 was moved to 0.3 to 2.1 and needs three cells. The
        // minimum of one keeps a triangle whose uv is all zero.
        const int cellsU = std::min(maxWrapCells, std::max(1, static_cast<int>(std::ceil(maxU))));
        const int cellsV = std::min(maxWrapCells, std::max(1, static_cast<int>(std::ceil(maxV))));
        for (int cv = 0; cv < cellsV; ++cv) {
            for (int cu = 0; cu < cellsU; ++cu) {
                polygon.assign(tri, tri + 3);
                // The four cuts leave what lies between cu and cu + 1 and between cv and cv + 1:
                // sign 1 keeps the upper side of a line, -1 the lower.
                ClipPolygon(polygon, 0, static_cast<float>(cu), 1.0f, scratch);
                ClipPolygon(polygon, 0, static_cast<float>(cu + 1), -1.0f, scratch);
                ClipPolygon(polygon, 1, static_cast<float>(cv), 1.0f, scratch);
                ClipPolygon(polygon, 1, static_cast<float>(cv + 1), -1.0f, scratch);
                // The triangle misses this cell, or touches it in too few points to cover an area.
                if (polygon.size() < 3) continue;
                out.clear();
                fan.clear();
                for (Vertex c : polygon) {
                    // The position inside the repeat, from 0 to 1: u = 2.1 in cell 2 becomes 0.1.
                    // The height in uvSize may be negative, which turns v over for sprites.
                    const Vector2 local =
                        c.uv - Vector2(static_cast<float>(cu), static_cast<float>(cv));
                    c.uv = uvMin + local * uvSize;
                    out.push_back(Pack(c));
                }
                // Cutting a triangle leaves a convex polygon, so a fan from corner 0 covers it:
                // five corners give 0-1-2, 0-2-3 and 0-3-4.
                for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                    fan.push_back(0);
                    fan.push_back(static_cast<int>(k));
                    fan.push_back(static_cast<int>(k + 1));
                }
                Append(texture, out.data(), out.size(), fan.data(), fan.size());
            }
        }
    }
}

// Passes pointers moved to the batch's start, matching indices that count from there. The list is
// left unchanged, so it can be submitted again.
void DrawList::Submit(RenderDevice& device) const {
    for (const Batch& batch : batches) {
        // A batch can hold vertices and no indices when its triangles were all dropped in Append.
        if (batch.indexCount == 0) continue;
        device.DrawTriangles(*batch.texture, vertices.data() + batch.firstVertex, batch.vertexCount,
                             indices.data() + batch.firstIndex, batch.indexCount, batch.clip);
    }
}

}  // namespace engine
