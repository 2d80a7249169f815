#include "engine/ui/Text.h"

#include "engine/content/ClassRegistry.h"

namespace engine {

void Text::Describe(FieldBuilder<Component>& f) {
    Graphic::Describe(f);
    f.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

Vector2 Text::AlignmentPivot() const {
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;  // 0 upper, 1 middle, 2 lower
    return {column * 0.5f, 1.0f - row * 0.5f};
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Text, "Text")
