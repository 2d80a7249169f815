#pragma once

#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of texture pixels (x, y from the top-left corner of the texture).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// An image asset: a rectangle of a texture with a pivot and a scale to world units.
//   pivot          the sprite's origin, 0..1 across its rectangle from the bottom-left corner
//   pixelsPerUnit  texture pixels per world unit (and per reference pixel in the interface)
//   border         nine-slice insets in pixels: left, bottom, right, top
// Loaded from content as "Sprites/Name" (Name.svg or Name.png). Settings come from an optional
// Name.sprite.json next to the image: {"pivot": [0.5, 0], "pixelsPerUnit": 100,
// "border": [l, b, r, t], "rect": [x, y, w, h], "svgScale": 2}. svgScale rasterises an SVG larger
// and multiplies pixelsPerUnit and border by the same factor, so world sizes stay the same.
struct Sprite {
    std::shared_ptr<Texture> texture;
    PixelRect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Vector4 border{0.0f};
    std::string name;

    // The whole texture as a sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f,
                                          Vector4 border = Vector4(0));
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                          Vector2 pivot, float pixelsPerUnit,
                                          Vector4 border = Vector4(0));
    // Reads an image file and its optional .sprite.json settings (the Resources loader).
    static std::shared_ptr<Sprite> Load(const std::string& fullPath);

    // Size in world units.
    Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
