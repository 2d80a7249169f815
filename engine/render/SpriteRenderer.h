#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's transform: tinted by colour (alpha included), flipped on either
// axis, whole (simple, at the sprite's own size times the transform's scale) or nine-sliced at an
// explicit size in world units (the border keeps its size; the centre and edges stretch).
class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::simple;
    // The drawn size in sliced mode, in world units before the transform's scale.
    Vector2 size{1.0f};

    // The size drawn: the sprite's in simple mode, `size` in sliced mode.
    Vector2 DrawnSize() const;
    void SetSize(Vector2 value) { size = value; }

    void Draw(DrawContext& context) override;
    Bounds WorldBounds() const override;
    static void Describe(FieldBuilder<Component>& f);
};

}  // namespace engine
