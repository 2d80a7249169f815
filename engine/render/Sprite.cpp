/*
 * Builds sprites from a texture already in memory or from an image file with optional JSON
 * settings beside it. Loading reads the settings first, because the SVG scale decides how the
 * texture is rasterised, then overlays the valid ones on defaults and converts them to raster
 * pixels. Both ways end in the same factory, which yields null without a texture. Bad settings are
 * logged and give way to defaults.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Reads an array of numbers; a malformed one is logged and leaves `out` as it was.
bool ReadFloats(const nlohmann::json& settings, const char* key, float* out, size_t count,
                const std::string& file) {
    // A missing key counts as success, and the caller's default stands.
    if (!settings.contains(key)) return true;
    const auto& v = settings[key];
    // The whole array is checked before a single value is copied, so a bad element can't leave the
    // output half overwritten.
    const bool numbers =
        v.is_array() && v.size() == count && std::all_of(v.begin(), v.end(), [](const auto& n) {
            return n.is_number() && std::isfinite(n.template get<float>());
        });
    if (!numbers) {
        Log::Errorf("{}: {}: expected an array of {} numbers", file, key, count);
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = v[i].get<float>();
    return true;
}

// Sprites load by content path from SVG or PNG files.
[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<Sprite>({".svg", ".png"}, &Sprite::Load), true);

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture) return nullptr;
    PixelRect rect{0, 0, static_cast<float>(texture->Width()),
                   static_cast<float>(texture->Height())};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // Copy the name while the pointer still holds the texture; the move on the next line empties
    // it.
    sprite->name = texture->Name();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    // Size() divides by this, so zero, negative and NaN values become 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& fullPath) {
    // Sprites/Hero.svg becomes Sprites/Hero, and its settings are looked for in
    // Sprites/Hero.sprite.json.
    const size_t dot = fullPath.rfind('.');
    const std::string base = dot == std::string::npos ? fullPath : fullPath.substr(0, dot);
    const std::string settingsPath = base + ".sprite.json";

    nlohmann::json settings = nlohmann::json::object();
    if (Files::Exists(settingsPath)) {
        const auto text = Files::Read(settingsPath);
        // With exceptions off, a syntax error gives a discarded value; a failed read is parsed as
        // empty text and ends the same way.
        settings = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (settings.is_discarded() || !settings.is_object()) {
            Log::Errorf("{}: the sprite settings are not a JSON object", settingsPath);
            settings = nlohmann::json::object();
        }
    }
    float svgScale = 1.0f;
    if (settings.contains("svgScale")) {
        if (settings["svgScale"].is_number() && settings["svgScale"].get<float>() > 0.0f) {
            svgScale = settings["svgScale"].get<float>();
        } else {
            Log::Errorf("{}: svgScale: expected a positive number", settingsPath);
        }
    }
    auto texture = Texture::Load(fullPath, svgScale);
    if (!texture) return nullptr;

    // Defaults first; each setting that reads cleanly replaces its default.
    float pivot[2] = {0.5f, 0.5f};
    float ppu = 100.0f;
    float border[4] = {0, 0, 0, 0};
    // Settings are in unscaled pixels, so the default is divided by svgScale to match and
    // multiplied back below. A 64-pixel-wide SVG at svgScale 2 has a 128-pixel texture: the width
    // goes 128, 64, 128, and at 200 pixels per unit the sprite stays 0.64 units wide.
    float rect[4] = {0, 0, static_cast<float>(texture->Width()) / svgScale,
                     static_cast<float>(texture->Height()) / svgScale};
    ReadFloats(settings, "pivot", pivot, 2, settingsPath);
    ReadFloats(settings, "border", border, 4, settingsPath);
    ReadFloats(settings, "rect", rect, 4, settingsPath);
    if (settings.contains("pixelsPerUnit")) {
        const auto& v = settings["pixelsPerUnit"];
        if (v.is_number() && v.get<float>() > 0.0f) {
            ppu = v.get<float>();
        } else {
            Log::Errorf("{}: pixelsPerUnit: expected a positive number", settingsPath);
        }
    }
    for (float& b : border)
        b *= svgScale;
    for (float& r : rect)
        r *= svgScale;
    auto sprite = Create(std::move(texture), PixelRect{rect[0], rect[1], rect[2], rect[3]},
                         {pivot[0], pivot[1]}, ppu * svgScale,
                         Vector4(border[0], border[1], border[2], border[3]));
    // Create named the sprite after its texture, which carries the full path; keep just the last
    // part, such as Hero.
    const size_t slash = base.rfind('/');
    sprite->name = slash == std::string::npos ? base : base.substr(slash + 1);
    return sprite;
}

}  // namespace engine
