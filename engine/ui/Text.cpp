/*
 * Draws a label by scaling its font size to match its placed rectangle and handing style, box and
 * string to the draw list.
 */
#include "engine/ui/Text.h"

#include "engine/content/ClassRegistry.h"
#include "engine/render/DrawList.h"

namespace engine {

void Text::Describe(FieldBuilder<Component>& f) {
    Graphic::Describe(f);
    f.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);
}

void Text::Draw(DrawList& list, const UIDrawContext& context) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || text.empty()) return;
    const Affine2 place = context.Place(*rect);
    // The length of the placed x axis is the scale: at 1.5, a fontSize of 32 is drawn at 48.
    const float scale = glm::length(place.x);
    const ScreenRect box = context.ScreenBox(*rect);
    // The negated test also turns away a NaN scale.
    if (!(scale > 0.0f) || box.width <= 0.0f || box.height <= 0.0f) return;
    TextStyle style;
    style.font = font;
    style.size = static_cast<float>(fontSize) * scale;
    style.color = DrawColor(context.groupAlpha);
    style.alignment = alignment;
    style.wrap = wrap;
    list.Text(style, box, text);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Text, "Text")
