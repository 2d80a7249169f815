#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right,
};

// A label: UTF-8 text in a font from content/Fonts, at a size in canvas units, aligned inside the
// element's rectangle.
class Text : public Graphic {
public:
    static void Describe(FieldBuilder<Component>& f);

    std::string text;
    std::string font = "Russian";
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::middle_center;

    // Where the alignment puts the text inside the rectangle: 0, 0.5 or 1 along each axis
    // (x from the left, y from the bottom).
    Vector2 AlignmentPivot() const;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::TextAnchor, {"upper_left", engine::TextAnchor::upper_left},
                    {"upper_center", engine::TextAnchor::upper_center},
                    {"upper_right", engine::TextAnchor::upper_right},
                    {"middle_left", engine::TextAnchor::middle_left},
                    {"middle_center", engine::TextAnchor::middle_center},
                    {"middle_right", engine::TextAnchor::middle_right},
                    {"lower_left", engine::TextAnchor::lower_left},
                    {"lower_center", engine::TextAnchor::lower_center},
                    {"lower_right", engine::TextAnchor::lower_right});
