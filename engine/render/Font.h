#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace engine {

// A TrueType font asset. Its name is the file name without extension ("Russian" for
// content/Fonts/Russian.ttf). Text is rasterised per line at whole pixel sizes and cached, white
// on transparent; drawing tints it.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf/.otf file through the file layer (the Resources loader). Null when unreadable.
    static std::shared_ptr<Font> Load(const std::string& fullPath);
    // content/Fonts/Default, loaded once; texts without a font use it.
    static std::shared_ptr<Font> Default();

    const std::string& Name() const { return name; }

    // Line height and text extent at a pixel size (UTF-8 text, one line).
    float LineHeight(float pixelSize);
    float Ascent(float pixelSize);
    float MeasureWidth(std::string_view line, float pixelSize);
    // The rasterised line (cached); null for empty lines or when the glyphs cannot be drawn.
    std::shared_ptr<Texture> LineTexture(std::string_view line, float pixelSize);

    // The rasterised lines that are kept between frames.
    static constexpr size_t maxCachedLines = 512;

private:
    Font();
    // The font opened at each pixel size asked for (SDL's TrueType library's, kept in Font.cpp).
    struct Faces;

    std::string name;
    std::string data;  // the font file; the faces read from it at every size
    std::unique_ptr<Faces> faces;
    struct CachedLine {
        std::shared_ptr<Texture> texture;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<int, std::string>, CachedLine, std::less<>> lines;
    std::uint64_t useCounter = 0;
};

// Where text sits inside its rectangle.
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

// How a text is drawn: font (the default font when null), size in pixels, colour, alignment,
// wrapping at the rectangle's width, and line spacing as a factor of the line height.
struct TextStyle {
    std::shared_ptr<Font> font;
    float size = 24.0f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::upper_left;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// Lines of a text laid out in a box: each line's text and its offset from the box's top-left
// corner (pixels, y down).
struct TextLayout {
    struct Line {
        std::string text;
        Vector2 offset{0.0f};
        float width = 0.0f;
    };
    std::vector<Line> lines;
    Vector2 size{0.0f};  // the extent of all lines

    // Breaks at '\n' and, with wrapping, between words where a line would pass maxWidth.
    static TextLayout Make(Font& font, std::string_view text, float pixelSize, float maxWidth,
                           bool wrap, float lineSpacing = 1.0f);
    // Places the lines inside a box of this size by the alignment.
    void Align(TextAnchor alignment, Vector2 box);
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
