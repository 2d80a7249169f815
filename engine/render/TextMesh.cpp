/*
 * Draws text in the world as one textured quad per line and reports the box around it. Drawing and
 * bounds each lay the text out anew through the same placement helper, so they agree on position
 * and no stored layout goes stale when a field changes. The layout is in font pixels with y down;
 * it becomes world units with y up on the way to the vertices.
 */
#include "engine/render/TextMesh.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The text's box on its own plane (y up, world units), placed by the anchor around the origin.
struct Placed {
    TextLayout layout;
    Vector2 topLeft{0.0f};
    float scale = 0.01f;
};

// False for empty text, with the output left untouched.
bool Place(const TextMesh& text, Font& font, Placed& out) {
    if (text.text.empty()) return false;
    out.layout = TextLayout::Make(font, text.text, text.fontSize, 0.0f, false);
    out.layout.Align(text.anchor, out.layout.size);
    out.scale = text.characterSize;
    // The anchor's value is read as a cell of a 3 by 3 grid, row by row from the top left, so the
    // enum's order matters. Value 4 gives h = v = 0.5: a 200 by 50 pixel layout at scale 0.01 has
    // its top left at (-1, 0.25).
    const int a = static_cast<int>(text.anchor);
    const float h = static_cast<float>(a % 3) * 0.5f;
    const float v = static_cast<float>(a / 3) * 0.5f;
    out.topLeft = {-h * out.layout.size.x * out.scale, v * out.layout.size.y * out.scale};
    return true;
}

}  // namespace

void TextMesh::Draw(DrawContext& context) {
    std::shared_ptr<Font> f = font ? font : Font::Default();
    Placed placed;
    if (!f || !Place(*this, *f, placed)) return;
    const Affine2 plane = context.PlaneOf(GetTransform());
    const Color tint = Tinted(color);
    for (const auto& line : placed.layout.lines) {
        std::shared_ptr<Texture> texture = f->LineTexture(line.text, fontSize);
        // A line without a texture is skipped; the others still draw.
        if (!texture) continue;
        const float x0 = placed.topLeft.x + line.offset.x * placed.scale;
        const float y0 = placed.topLeft.y - line.offset.y * placed.scale;
        // The quad takes the texture's own size, so one texel spans exactly one scale step.
        const float x1 = x0 + static_cast<float>(texture->Width()) * placed.scale;
        const float y1 = y0 - static_cast<float>(texture->Height()) * placed.scale;
        const Vertex v[4] = {{plane.Apply({x0, y0}), tint, {0, 0}},
                             {plane.Apply({x1, y0}), tint, {1, 0}},
                             {plane.Apply({x1, y1}), tint, {1, 1}},
                             {plane.Apply({x0, y1}), tint, {0, 1}}};
        static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
        context.list.Triangles(texture, v, quad);
    }
}

Drawable::Bounds TextMesh::WorldBounds() const {
    std::shared_ptr<Font> f = font ? font : Font::Default();
    const Vector2 at(GetTransform().Position());
    Placed placed;
    // With nothing to draw, the bounds shrink to a point at the object's position.
    if (!f || !Place(*this, *f, placed)) return {at, at};
    const Vector2 size = placed.layout.size * placed.scale;
    return Bounds::OfRect(GetTransform().LocalToWorldMatrix(),
                          placed.topLeft - Vector2(0.0f, size.y),
                          placed.topLeft + Vector2(size.x, 0.0f));
}

void TextMesh::Describe(FieldBuilder<Component>& f) {
    Drawable::Describe(f);
    f.Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::TextMesh, "TextMesh")
