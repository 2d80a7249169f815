// Sprites seen close up through SDL's software renderer (screenshots, the window's fallback):
// triangles far larger than the image are cut to it before they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/RenderFixture.h"

using namespace engine;

// A wide two-colour sprite scaled up until it reaches far past the image on every side: the
// software renderer draws its middle, red left of the seam and blue right of it, with no pixel
// left out where the pieces meet. (The renderer places texels to the whole texel, so the seam may
// sit a texel, two pixels here, off.)
TEST_F(RenderFixture, ASpriteFarLargerThanTheImageDrawsWholeInSoftware) {
    constexpr int w = 2400;
    constexpr int h = 400;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = x < w / 2 ? red : blue;
    }
    auto sprite = Sprite::Create(Texture::FromPixels(w, h, pixels), {0.5f, 0.5f}, 20.0f);
    SpriteRenderer* sr = AddSprite(sprite, {0.3f, 0.2f, 0.0f});
    // 120 x 20 world units, scaled by 2.2: 4752 x 792 pixels over a 320 x 180 image.
    sr->GetTransform().SetLocalScale({2.2f, 2.2f, 1.0f});
    EXPECT_EQ(PixelAt(0, 0), red);
    const float seam = width / 2.0f + 0.3f * 18.0f;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float centre = static_cast<float>(x) + 0.5f;
            if (std::fabs(centre - seam) < 3.0f) continue;
            const std::uint32_t p =
                static_cast<std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
            if (p != (centre < seam ? red : blue)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}
