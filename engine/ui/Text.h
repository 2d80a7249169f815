#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label: UTF-8 text in a font from content/Fonts (the default font when none is set), at a
// size in canvas units, aligned and wrapped inside the element's rectangle.
class Text : public Graphic {
public:
    static void Describe(FieldBuilder<Component>& f);

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::middle_center;
    bool wrap = true;

    void Draw(DrawList& list, const UIDrawContext& context) const override;
};

}  // namespace engine
