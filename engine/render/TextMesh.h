#pragma once

#include <memory>
#include <string>

#include "engine/render/Drawable.h"
#include "engine/render/Font.h"

namespace engine {

// Text in the world: `characterSize` world units per font pixel, laid out around the object's
// position by the anchor (middle_center puts the text's centre on it).
class TextMesh : public Drawable {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    float fontSize = 48.0f;      // raster size in pixels
    float characterSize = 0.01f;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::middle_center;

    void Draw(DrawContext& context) override;
    Bounds WorldBounds() const override;
    static void Describe(FieldBuilder<Component>& f);
};

}  // namespace engine
