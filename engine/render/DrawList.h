#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

// One corner of a triangle: position in output pixels (origin top-left, y down), colour and
// texture coordinate (0..1 across the texture).
struct Vertex {
    Vector2 position{0.0f};
    Color color;
    Vector2 uv{0.0f};
};

// A vertex as devices take it (the layout of SDL's vertex): position, colour bytes, uv.
struct PackedVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    float u = 0.0f;
    float v = 0.0f;
};

// A rectangle in output pixels (origin top-left, y down).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Maps a 2D local plane into output pixels: p' = origin + x * p.x + y * p.y.
struct Affine2 {
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};
    Vector2 origin{0.0f};
    Vector2 Apply(Vector2 p) const { return origin + x * p.x + y * p.y; }
    // A local plane with y up whose (0, 0) is the bottom-left corner of the rectangle.
    static Affine2 FromScreenRect(const ScreenRect& rect) {
        return {{1.0f, 0.0f}, {0.0f, -1.0f}, {rect.x, rect.y + rect.height}};
    }
};

// How a sprite quad is cut: the whole sprite stretched, or nine slices whose corners keep their
// size (scaled by borderScale) while edges and centre stretch.
enum class SpriteDrawMode { simple, sliced };

// A recorded frame of drawing: triangles grouped in batches by texture and clip rectangle, in the
// order they were added (later draws cover earlier ones). The world pass and the interface both
// record into one; the renderer hands it to the device.
class DrawList {
public:
    void Clear();
    bool Empty() const { return indices.empty(); }

    // Any triangles; a null texture draws solid colour.
    void Triangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> vertices,
                   std::span<const int> indices);
    // A solid rectangle, or one with four corners (top-left, top-right, bottom-right, bottom-left).
    void Quad(const ScreenRect& rect, const Color& color);
    void Quad(const Vector2 (&corners)[4], const Color& color);
    // A sprite in a rectangle; sliced keeps the border's pixel size (times borderScale).
    void Image(const Sprite& sprite, const ScreenRect& rect, const Color& color,
               SpriteDrawMode mode = SpriteDrawMode::simple, float borderScale = 1.0f);
    // Text laid out in the rectangle by the style.
    void Text(const TextStyle& style, const ScreenRect& rect, std::string_view text);

    // Later draws are cut to the rectangle (intersected with the enclosing clip) until PopClip.
    void PushClip(const ScreenRect& rect);
    void PopClip();

    // Sprite geometry on a local plane (y up, world units or pixels) mapped by `place`.
    //   size       the drawn size on the plane; the pivot is at the plane's origin
    //   uvOffset   shifts the texture inside the sprite; it wraps around like a repeating texture
    //   borderScale  plane units per border pixel (sliced)
    struct SpriteQuad {
        const Sprite* sprite = nullptr;
        Vector2 size{1.0f};
        Color color;
        bool flipX = false;
        bool flipY = false;
        SpriteDrawMode mode = SpriteDrawMode::simple;
        float borderScale = 1.0f;
        Vector2 uvOffset{0.0f};
        bool pivotAtOrigin = true;  // false: the plane's origin is the bottom-left corner
    };
    void AddSprite(const SpriteQuad& quad, const Affine2& place);
    // Triangles whose texture coordinates may leave 0..1 (offset materials, meshes): each is cut
    // at the texture's edges so it repeats without the device having to wrap (GLES2 cannot
    // repeat textures whose sides are not powers of two).
    void WrappedTriangles(const std::shared_ptr<Texture>& texture, const Vertex* vertices,
                          const int* triangleIndices, size_t indexCount);

    // A run of triangles with one texture and clip; its indices count from firstVertex.
    struct Batch {
        std::shared_ptr<Texture> texture;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        std::optional<ScreenRect> clip;
    };
    const std::vector<PackedVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }
    const std::vector<Batch>& Batches() const { return batches; }
    // Draws every batch in order.
    void Submit(RenderDevice& device) const;

private:
    // The batch new triangles go to, and the index their first new vertex will have in it.
    Batch& BatchFor(const std::shared_ptr<Texture>& texture);
    void Append(const std::shared_ptr<Texture>& texture, const PackedVertex* v, size_t vertexCount,
                const int* triangleIndices, size_t indexCount);
    void AppendWrapped(const std::shared_ptr<Texture>& texture, const Vertex* v,
                       const int* triangleIndices, size_t indexCount, Vector2 uvMin,
                       Vector2 uvSize);
    std::vector<PackedVertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;
    std::vector<ScreenRect> clips;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::SpriteDrawMode, {"simple", engine::SpriteDrawMode::simple},
                    {"sliced", engine::SpriteDrawMode::sliced});
