/*
 * Opens faces through SDL_ttf from a font file held in memory, turns single lines of text into
 * cached textures, and breaks longer text into positioned lines. Load reads the bytes and checks
 * that one size opens; afterwards measuring and rasterising both ask Faces for the face at a
 * rounded pixel size, opened on first demand. TextLayout::Make splits and measures text through
 * the font, and Align then shifts the finished lines into a box. The face map, line cache and use
 * counter change without locking.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/sdl/SdlSurface.h"

namespace engine {
namespace {

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Errorf("Fonts are unavailable: {}", TTF_GetError());
        return false;
    }
    return true;
}

// Faces and cached lines are keyed by this whole number, so 23.6 and 24.4 share size 24. Zero and
// negative sizes become 1.
int PixelSize(float size) {
    if (!std::isfinite(size)) return 1;
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

// Fonts load by content path from TrueType and OpenType files.
[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<Font>({".ttf", ".otf"}, &Font::Load), true);

}  // namespace

struct Font::Faces {
    std::map<int, TTF_Font*> sizes;

    ~Faces() {
        for (auto& [size, font] : sizes) {
            // A face must not be closed once SDL_ttf has shut down, so it is skipped then. The map
            // can also hold nulls from failed opens.
            if (font != nullptr && TTF_WasInit() > 0) TTF_CloseFont(font);
        }
    }

    // Opened on first use from the font file.
    TTF_Font* AtSize(const std::string& data, int pixelSize) {
        auto it = sizes.find(pixelSize);
        if (it != sizes.end()) return it->second;
        if (!EnsureTtf()) return nullptr;
        // The bytes are not copied: SDL_ttf keeps reading glyphs from them while the face is open,
        // so data must stay unchanged and outlive every face.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        // The 1 hands rw to SDL_ttf, which frees it with the face or when opening fails.
        TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
        if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // A failed open is stored as null too, so that size is not tried again for this font.
        sizes[pixelSize] = font;
        return font;
    }
};

Font::Font() : faces(std::make_unique<Faces>()) {}

// Defined here because unique_ptr needs the complete Faces type to delete it. The faces close
// while data, which they read from, still exists.
Font::~Font() {
    lines.clear();
    faces.reset();
}

std::shared_ptr<Font> Font::Load(const std::string& fullPath) {
    auto bytes = Files::Read(fullPath);
    if (!bytes || bytes->empty()) {
        Log::Errorf("Font \"{}\" couldn't be read", fullPath);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->data = std::move(*bytes);
    const size_t slash = fullPath.rfind('/');
    std::string file = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    const size_t dot = file.rfind('.');
    font->name = dot == std::string::npos ? file : file.substr(0, dot);
    // A font that cannot be opened at all is no font.
    if (font->faces->AtSize(font->data, 16) == nullptr) {
        Log::Errorf("Font \"{}\" couldn't be opened: {}", fullPath, TTF_GetError());
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // A failed load leaves the pointer null, so the next call tries again.
    if (!font) font = Resources::Load<Font>("Fonts/Default");
    return font;
}

float Font::LineHeight(float pixelSize) {
    TTF_Font* f = faces->AtSize(data, PixelSize(pixelSize));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize;
}

float Font::Ascent(float pixelSize) {
    TTF_Font* f = faces->AtSize(data, PixelSize(pixelSize));
    return f ? static_cast<float>(TTF_FontAscent(f)) : pixelSize;
}

float Font::MeasureWidth(std::string_view line, float pixelSize) {
    if (line.empty()) return 0.0f;
    TTF_Font* f = faces->AtSize(data, PixelSize(pixelSize));
    if (f == nullptr) return 0.0f;
    int w = 0;
    int h = 0;
    // A string_view need not end in a zero byte, which SDL_ttf's C string functions require.
    const std::string text(line);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

std::shared_ptr<Texture> Font::LineTexture(std::string_view line, float pixelSize) {
    if (line.empty()) return nullptr;
    const int size = PixelSize(pixelSize);
    auto key = std::make_pair(size, std::string(line));
    auto it = lines.find(key);
    if (it != lines.end()) {
        // Refreshing the counter on a hit keeps lines that are still being drawn from being the
        // next evicted.
        it->second.lastUse = ++useCounter;
        return it->second.texture;
    }
    TTF_Font* f = faces->AtSize(data, size);
    if (f == nullptr) return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(f, key.second.c_str(), SDL_Color{255, 255, 255, 255});
    auto texture = TextureFromSurface(surface, key.second);
    // Making room before inserting keeps the cache at 512 entries or fewer. Erasing drops only the
    // cache's reference, so a caller still holding the texture keeps it alive.
    if (lines.size() >= maxCachedLines) {
        // Forget the line drawn longest ago.
        auto oldest = std::min_element(
            lines.begin(), lines.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        lines.erase(oldest);
    }
    lines[std::move(key)] = {texture, ++useCounter};
    return texture;
}

// ---------------------------------------------------------------------------------------------

namespace {

void PushLine(TextLayout& layout, Font& font, std::string text, float pixelSize) {
    TextLayout::Line line;
    line.width = font.MeasureWidth(text, pixelSize);
    line.text = std::move(text);
    layout.lines.push_back(std::move(line));
}

// Breaks one paragraph into lines no wider than maxWidth, between words; a word wider than the
// line stands alone.
void WrapParagraph(TextLayout& layout, Font& font, std::string_view paragraph, float pixelSize,
                   float maxWidth) {
    std::string current;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        if (space == std::string_view::npos) space = paragraph.size();
        const std::string_view word = paragraph.substr(pos, space - pos);
        std::string candidate =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        // With maxWidth 100, words 40 wide and spaces 10, two words (90) fit and a third (140)
        // starts a new line. An empty current never breaks, which lets an overlong word stand
        // alone instead of pushing a blank line.
        if (!current.empty() && font.MeasureWidth(candidate, pixelSize) > maxWidth) {
            PushLine(layout, font, std::move(current), pixelSize);
            current = std::string(word);
        } else {
            current = std::move(candidate);
        }
        pos = space + 1;
    }
    PushLine(layout, font, std::move(current), pixelSize);
}

}  // namespace

TextLayout TextLayout::Make(Font& font, std::string_view text, float pixelSize, float maxWidth,
                            bool wrap, float lineSpacing) {
    TextLayout layout;
    size_t start = 0;
    // The <= makes empty text yield one empty line, and a trailing newline yield an empty last
    // line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (wrap && maxWidth > 0.0f) {
            WrapParagraph(layout, font, paragraph, pixelSize, maxWidth);
        } else {
            PushLine(layout, font, std::string(paragraph), pixelSize);
        }
        start = end + 1;
    }
    const float step = font.LineHeight(pixelSize) * lineSpacing;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        layout.lines[i].offset = {0.0f, step * static_cast<float>(i)};
        layout.size.x = std::max(layout.size.x, layout.lines[i].width);
    }
    // Spacing applies between lines, not after the last: three lines of height 20 at spacing 1.5
    // give 30 * 2 + 20 = 80.
    layout.size.y = layout.lines.empty() ? 0.0f
                                         : step * static_cast<float>(layout.lines.size() - 1) +
                                               font.LineHeight(pixelSize);
    return layout;
}

void TextLayout::Align(TextAnchor alignment, Vector2 box) {
    // Relies on TextAnchor listing three columns per row: middle_right is 5, so 5 % 3 = 2 gives
    // 1.0 and 5 / 3 = 1 gives 0.5. In a 200 by 100 box, a 60 wide line of a 40 high text moves to
    // x 140 and down by 30.
    const int a = static_cast<int>(alignment);
    const float horizontal = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float vertical = static_cast<float>(a / 3) * 0.5f;    // 0 top, 0.5 middle, 1 bottom
    const float top = (box.y - size.y) * vertical;
    for (auto& line : lines) {
        line.offset.x = (box.x - line.width) * horizontal;
        // Added to the line's step from Make, whereas x is overwritten; a second Align would shift
        // y again.
        line.offset.y += top;
    }
}

}  // namespace engine
