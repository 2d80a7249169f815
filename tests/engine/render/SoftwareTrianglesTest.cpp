// Sprites seen close up through SDL's software renderer (screenshots, the window's fallback):
// triangles far larger than the image are cut to it before they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "engine/render/sdl/SoftwareTriangles.h"

using namespace engine;

namespace {

PackedVertex At(float x, float y, float u, float v) {
    PackedVertex p;
    p.x = x;
    p.y = y;
    p.u = u;
    p.v = v;
    return p;
}

float Area(const PackedVertex& a, const PackedVertex& b, const PackedVertex& c) {
    return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// The pieces lie inside the image, cover exactly the part of the triangle over it, and one
// that already fits a tile comes back as it was.
TEST(SoftwareTriangles, PiecesCoverThePartOverTheImage) {
    struct Case {
        PackedVertex a, b, c;
        float visibleArea;  // of the triangle within the 320 x 180 image
        size_t pieces;      // 0: any number above one
    };
    const Case cases[] = {
        {At(10, 10, 0, 0), At(60, 10, 1, 0), At(10, 60, 0, 1), 1250.0f, 1},
        {At(-5000, -5000, 0, 0), At(20000, -5000, 1, 0), At(-5000, 20000, 0, 1), 320 * 180, 0},
        {At(-100, 90, 0, 0), At(420, 90, 1, 0), At(160, -500, 0, 1), 0.0f, 0},
        {At(400, 10, 0, 0), At(500, 10, 1, 0), At(400, 60, 0, 1), 0.0f, 0},  // off the image
        {At(NAN, 10, 0, 0), At(50, 10, 1, 0), At(10, 50, 0, 1), 0.0f, 0},
    };
    for (const Case& c : cases) {
        const PackedVertex in[] = {c.a, c.b, c.c};
        const int indices[] = {0, 1, 2};
        std::vector<PackedVertex> vertices;
        std::vector<int> out;
        FitTrianglesForSoftware(in, indices, 3, 320.0f, 180.0f, 64.0f, vertices, out);
        float area = 0.0f;
        for (size_t i = 0; i + 2 < out.size(); i += 3) {
            const PackedVertex& a = vertices[static_cast<size_t>(out[i])];
            const PackedVertex& b = vertices[static_cast<size_t>(out[i + 1])];
            const PackedVertex& d = vertices[static_cast<size_t>(out[i + 2])];
            for (const PackedVertex* v : {&a, &b, &d}) {
                EXPECT_GE(v->x, 0.0f);
                EXPECT_LE(v->x, 320.0f);
                EXPECT_GE(v->y, 0.0f);
                EXPECT_LE(v->y, 180.0f);
            }
            area += Area(a, b, d);
        }
        if (c.visibleArea > 0.0f) {
            // The third case: the part of the tall triangle below y = 90 is cut away.
            EXPECT_NEAR(area, c.visibleArea, c.visibleArea * 1e-4f) << c.a.x;
        }
        if (c.pieces == 1) {
            ASSERT_EQ(out.size(), 3u);
            EXPECT_EQ(vertices[0].x, c.a.x);
            EXPECT_EQ(vertices[2].u, c.c.u);
        }
        if (std::isnan(c.a.x) || c.a.x >= 400.0f) {
            EXPECT_TRUE(out.empty());
        }
    }
}

}  // namespace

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
