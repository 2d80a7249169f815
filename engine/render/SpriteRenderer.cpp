/*
 * Turns a sprite component into one quad for the frame's draw list and reports a world box that
 * contains it. Drawing and bounds take their size from the same method, so they agree in both draw
 * modes. Registration exposes the fields by name and lets animation clips drive the colour.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/content/AnimatedProperty.h"
#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Clips may fade and tint sprites.
[[maybe_unused]] const bool colorAnimated =
    (AnimatedProperties::RegisterColor<SpriteRenderer>(
         "SpriteRenderer", "color", [](const SpriteRenderer& r) { return r.color; },
         [](SpriteRenderer& r, const Color& c) { r.color = c; }),
     true);

}  // namespace

Vector2 SpriteRenderer::DrawnSize() const {
    if (drawMode == SpriteDrawMode::sliced || !sprite) return size;
    return sprite->Size();
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite || color.a <= 0.0f) return;
    DrawList::SpriteQuad quad;
    quad.sprite = sprite.get();
    quad.size = DrawnSize();
    quad.color = Tinted(color);
    quad.flipX = flipX;
    quad.flipY = flipY;
    quad.mode = drawMode;
    // World units per texture pixel, for the border insets: at 100 pixels per unit a 20-pixel
    // inset comes to 0.2 units.
    quad.borderScale = 1.0f / sprite->pixelsPerUnit;
    quad.uvOffset = material.mainTextureOffset;
    context.list.AddSprite(quad, context.PlaneOf(GetTransform()));
}

Drawable::Bounds SpriteRenderer::WorldBounds() const {
    const Vector2 s = DrawnSize();
    // Without a sprite the box has the explicit size, centred on the object.
    const Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f);
    const Vector2 lo = -pivot * s;
    const Vector2 hi = (Vector2(1.0f) - pivot) * s;
    // Flipping mirrors about the pivot, so take both sides.
    const Vector2 ext = glm::max(glm::abs(lo), glm::abs(hi));
    // With width 2 and pivot 0.25, x runs from -0.5 to 1.5. Flipped, the art covers -1.5 to 0.5
    // and the box -1.5 to 1.5: larger than needed, but nothing sticks out.
    const Vector2 localMin(flipX ? -ext.x : lo.x, flipY ? -ext.y : lo.y);
    const Vector2 localMax(flipX ? ext.x : hi.x, flipY ? ext.y : hi.y);
    return Bounds::OfRect(GetTransform().LocalToWorldMatrix(), localMin, localMax);
}

void SpriteRenderer::Describe(FieldBuilder<Component>& f) {
    Drawable::Describe(f);
    f.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::SpriteRenderer, "SpriteRenderer")
