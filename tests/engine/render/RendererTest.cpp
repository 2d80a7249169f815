#include <gtest/gtest.h>

#include <limits>

#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/null/NullRenderDevice.h"

using namespace engine;

TEST_F(RenderFixture, DrawsBackToFrontByLayerThenOrderThenDistance) {
    struct Case {
        int layerA, orderA;
        float zA;
        int layerB, orderB;
        float zB;
        bool aOnTop;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 5, 0, true},  // a higher layer wins over any order
        {0, 3, 0, 0, 2, 0, true},  // within a layer, the higher order
        {0, 0, 0, 0, 0, 1, true},  // same order: the nearer to the camera (smaller z)
        {0, 0, 2, 0, 0, 1, false}, {0, -1, -5, 0, 0, 5, false},  // order beats distance
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = AddSprite(Solid(red), {0, 0, c.zA});
        SpriteRenderer* b = AddSprite(Solid(blue), {0, 0, c.zB});
        a->sortingLayer = c.layerA;
        a->sortingOrder = c.orderA;
        b->sortingLayer = c.layerB;
        b->sortingOrder = c.orderB;
        EXPECT_EQ(WorldPixel({0, 0}), c.aOnTop ? red : blue)
            << c.layerA << "/" << c.orderA << "/" << c.zA << " vs " << c.layerB << "/" << c.orderB
            << "/" << c.zB;
        Object::DestroyImmediate(&a->GetGameObject());
        Object::DestroyImmediate(&b->GetGameObject());
    }
}

TEST_F(RenderFixture, EqualSortingKeepsTheOrderDrawablesWereEnabledIn) {
    SpriteRenderer* first = AddSprite(Solid(red));
    AddSprite(Solid(blue));
    EXPECT_EQ(WorldPixel({0, 0}), blue);
    // Re-enabling puts it last.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(WorldPixel({0, 0}), red);
}

TEST_F(RenderFixture, DisabledSpritesAndInactiveObjectsAreNotDrawn) {
    SpriteRenderer* sprite = AddSprite(Solid(white));
    EXPECT_EQ(WorldPixel({0, 0}), white);
    sprite->SetEnabled(false);
    EXPECT_EQ(WorldPixel({0, 0}), black);
    sprite->SetEnabled(true);
    sprite->GetGameObject().SetActive(false);
    EXPECT_EQ(WorldPixel({0, 0}), black);
    sprite->GetGameObject().SetActive(true);
    EXPECT_EQ(WorldPixel({0, 0}), white);
    EXPECT_EQ(renderer().Stats().drawables, 1);
}

TEST_F(RenderFixture, CameraSizeIsHalfTheVisibleHeight) {
    AddSprite(Solid(white));  // one unit square at the origin
    // Size 5 on 180 pixels: 18 pixels a unit, so the square spans 151..168 across.
    EXPECT_EQ(PixelAt(160 - 8, 90), white);
    EXPECT_EQ(PixelAt(160 - 10, 90), black);
    camera->orthographicSize = 2.5f;  // twice as close: 36 pixels a unit
    EXPECT_EQ(PixelAt(160 - 17, 90), white);
    EXPECT_EQ(PixelAt(160 - 19, 90), black);
    EXPECT_FLOAT_EQ(camera->HalfExtents().y, 2.5f);
    EXPECT_NEAR(camera->HalfExtents().x, 2.5f * 320 / 180, 1e-4);

    // Moving the camera right moves the world left; the mapping runs both ways.
    cameraObject->GetTransform().SetPosition({1, 1, -10});
    const Vector3 s = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(s.x, 160, 1e-3);
    EXPECT_NEAR(s.y, 90, 1e-3);
    // Screen points count from the bottom-left corner, as input reports them.
    const Vector3 w = camera->ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(w.x, 1 - 2.5f * 320 / 180, 1e-3);
    EXPECT_NEAR(w.y, 1 - 2.5f, 1e-3);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 1 + 2.5f, 0}).y, 180, 1e-3);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(RenderFixture, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
    SpriteRenderer* back = AddSprite(Solid(blue), {0, 0, 1});
    SpriteRenderer* front = AddSprite(Solid(white));
    front->color = {1, 0, 0, 0.5f};
    const std::uint32_t p = WorldPixel({0, 0});
    EXPECT_NEAR(static_cast<int>(p & 0xff), 128, 2);          // half the red
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 127, 2);  // half the blue behind
    EXPECT_EQ((p >> 8) & 0xff, 0u);
    front->color.a = 0;
    EXPECT_EQ(WorldPixel({0, 0}), blue);
    (void)back;
}

TEST_F(RenderFixture, FlipAndRotationTurnTheSpriteAboutItsPivot) {
    // Pivot on the left edge: the sprite lies right of its position, or left when flipped.
    SpriteRenderer* sprite = AddSprite(Solid(white, {0.0f, 0.5f}));
    EXPECT_EQ(WorldPixel({0.5f, 0}), white);
    EXPECT_EQ(WorldPixel({-0.5f, 0}), black);
    sprite->flipX = true;
    EXPECT_EQ(WorldPixel({0.5f, 0}), black);
    EXPECT_EQ(WorldPixel({-0.5f, 0}), white);
    sprite->flipX = false;
    sprite->GetTransform().SetEulerAngles({0, 0, 90});  // now it points up
    EXPECT_EQ(WorldPixel({0, 0.5f}), white);
    EXPECT_EQ(WorldPixel({0.5f, 0}), black);
}

TEST_F(RenderFixture, SlicedSpriteKeepsItsCornersAtAnExplicitSize) {
    // A white square with a red frame as wide as its border, 3 pixels (0.3 units).
    std::vector<std::uint32_t> pixels(100, white);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (x < 3 || x > 6 || y < 3 || y > 6) pixels[static_cast<size_t>(y * 10 + x)] = red;
        }
    }
    auto framed = Sprite::Create(Texture::FromPixels(10, 10, pixels), {0.5f, 0.5f}, 10.0f,
                                 Vector4(3, 3, 3, 3));
    SpriteRenderer* sprite = AddSprite(framed);
    sprite->drawMode = SpriteDrawMode::sliced;
    sprite->size = {6, 2};
    EXPECT_EQ(sprite->DrawnSize(), Vector2(6, 2));
    // The frame stays 0.3 units thick at the far ends of a 6-unit-wide sprite.
    EXPECT_EQ(WorldPixel({-2.85f, 0}), red);
    EXPECT_EQ(WorldPixel({-2.55f, 0}), white);
    EXPECT_EQ(WorldPixel({2.85f, 0}), red);
    EXPECT_EQ(WorldPixel({0, 0.85f}), red);
    EXPECT_EQ(WorldPixel({0, 0.55f}), white);
    EXPECT_EQ(WorldPixel({0, 0}), white);
    EXPECT_EQ(WorldPixel({3.2f, 0}), black);
}

TEST(DrawList, SlicedGeometryShrinksBordersThatDoNotFit) {
    auto sprite = Sprite::Create(Texture::White(), {0, 0}, 1.0f, Vector4(4, 4, 4, 4));
    sprite->rect = {0, 0, 1, 1};
    DrawList list;
    DrawList::SpriteQuad quad;
    quad.sprite = sprite.get();
    quad.mode = SpriteDrawMode::sliced;
    quad.pivotAtOrigin = false;
    struct Case {
        Vector2 size;
        float firstCut;
    };
    for (const Case& c : {Case{{20, 20}, 4.0f}, Case{{4, 4}, 2.0f}}) {
        list.Clear();
        quad.size = c.size;
        list.AddSprite(quad, Affine2{});
        ASSERT_EQ(list.Vertices().size(), 16u);
        EXPECT_FLOAT_EQ(list.Vertices()[1].x, c.firstCut);
        EXPECT_FLOAT_EQ(list.Vertices()[3].x, c.size.x);
        EXPECT_EQ(list.Indices().size(), 54u);
    }
}

TEST(DrawList, TextureOffsetRepeatsTheTextureWithinRange) {
    // Offsetting by a quarter cuts the quad where the texture wraps: every uv stays in 0..1 and
    // the pieces still cover the whole quad.
    auto sprite = Sprite::Create(Texture::White(), {0, 0}, 1.0f);
    DrawList list;
    DrawList::SpriteQuad quad;
    quad.sprite = sprite.get();
    quad.size = {100, 10};
    quad.pivotAtOrigin = false;
    quad.uvOffset = {1000.25f, 0};  // whole repeats change nothing
    list.AddSprite(quad, Affine2{});
    float area = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    ASSERT_GT(idx.size(), 6u);
    for (size_t i = 0; i < idx.size(); i += 3) {
        const auto& a = v[static_cast<size_t>(idx[i])];
        const auto& b = v[static_cast<size_t>(idx[i + 1])];
        const auto& c = v[static_cast<size_t>(idx[i + 2])];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    for (const auto& p : v) {
        EXPECT_GE(p.u, -1e-4f);
        EXPECT_LE(p.u, 1 + 1e-4f);
    }
    EXPECT_NEAR(area, 1000.0f, 0.1f);
}

TEST_F(RenderFixture, MaterialOffsetScrollsTheSprite) {
    // Left half red, right half blue; an offset of a half swaps them.
    std::vector<std::uint32_t> pixels(100);
    for (int i = 0; i < 100; ++i)
        pixels[static_cast<size_t>(i)] = (i % 10) < 5 ? red : blue;
    auto sprite = Sprite::Create(Texture::FromPixels(10, 10, pixels), {0.5f, 0.5f}, 10.0f);
    SpriteRenderer* sr = AddSprite(sprite);
    sr->GetTransform().SetLocalScale({4, 4, 1});
    EXPECT_EQ(WorldPixel({-1, 0}), red);
    Material& material = sr->GetMaterial();
    ASSERT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_FALSE(material.HasProperty("_BumpMap"));
    material.SetTextureOffset("_MainTex", {0.5f, 0});
    material.SetTextureOffset("_BumpMap", {0.25f, 0});  // not there: ignored
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
    EXPECT_EQ(WorldPixel({-1, 0}), blue);
    EXPECT_EQ(WorldPixel({1, 0}), red);
}

TEST_F(RenderFixture, ScreenPassesDrawOverTheWorldInOrder) {
    AddSprite(Solid(white));
    const int late = renderer().AddScreenPass(
        [](DrawList& d) {
            d.Quad(ScreenRect{0, 0, 40, 40}, {0, 0, 1, 1});
        },
        10);
    renderer().AddScreenPass(
        [](DrawList& d) {
            d.Quad(ScreenRect{0, 0, 20, 20}, {1, 0, 0, 1});
        },
        0);
    EXPECT_EQ(PixelAt(5, 5), blue);  // the later pass covers the earlier one
    EXPECT_EQ(PixelAt(30, 30), blue);
    renderer().RemoveScreenPass(late);
    EXPECT_EQ(PixelAt(5, 5), red);
    EXPECT_EQ(PixelAt(160, 90), white);  // the world underneath

    // A clip rectangle cuts what is drawn inside it.
    renderer().AddScreenPass([](DrawList& d) {
        d.PushClip({100, 0, 10, 10});
        d.Quad(ScreenRect{90, 0, 40, 40}, {0, 0, 1, 1});
        d.PopClip();
    });
    EXPECT_EQ(PixelAt(105, 5), blue);
    EXPECT_EQ(PixelAt(95, 5), black);
    EXPECT_EQ(PixelAt(105, 15), black);
}

TEST(Renderer, HeadlessFramesBuildTheGeometryWithoutAWindow) {
    Engine engine;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        go->AddComponent<SpriteRenderer>()->sprite =
            Sprite::Create(Texture::White(), {0.5f, 0.5f}, 1.0f);
    }
    // One far outside the view is skipped.
    auto* far = GameObject::Create("Far");
    far->GetTransform().SetPosition({500, 0, 0});
    far->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::White());
    engine.Frame(1.0f / 60);
    Renderer& r = engine.GetSystem<Renderer>();
    EXPECT_FALSE(r.Device().Draws());
    EXPECT_EQ(r.Stats().drawables, 3);
    EXPECT_EQ(r.Stats().triangles, 6);
    EXPECT_EQ(r.Stats().batches, 1) << "one texture, one batch";
    EXPECT_EQ(r.Device().DrawCalls(), 1);
    EXPECT_EQ(r.ScreenSize(), Vector2(1280, 720));
}

TEST_F(RenderFixture, CamerasDrawByDepthEachWithItsCullingMask) {
    // The world camera leaves out layer 5; an overlay camera draws only layer 5, without clearing.
    camera->cullingMask = ~(1 << 5);
    AddSprite(Solid(red));
    SpriteRenderer* marker = AddSprite(Solid(blue), {10, 0, 0});
    marker->GetGameObject().SetLayer(5);
    auto* overlayObject = GameObject::Create("Overlay");
    overlayObject->GetTransform().SetPosition({10, 0, -10});
    auto* overlay = overlayObject->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearBackground = false;
    overlay->cullingMask = 1 << 5;
    overlay->orthographicSize = 10;  // the marker is half as big on screen
    EXPECT_EQ(PixelAt(160, 90), blue);
    EXPECT_EQ(PixelAt(160 - 6, 90), red) << "the world shows around the overlay's marker";
    EXPECT_EQ(Camera::Main(), camera) << "the first enabled camera without a main tag";
    overlay->depth = -1;  // now drawn first, and covered by the world camera's clear
    EXPECT_EQ(PixelAt(160, 90), red);
    overlayObject->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), overlay);
}

TEST_F(RenderFixture, NonFinitePlacesDrawNothingAndBreakNothing) {
    AddSprite(Solid(white));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SpriteRenderer* lost = AddSprite(Solid(red), {nan, 0, 0});
    SpriteRenderer* far = AddSprite(Solid(red), {0, 0, 0});
    far->GetTransform().SetLocalScale({inf, 1, 1});
    lost->sortingOrder = far->sortingOrder = 1;
    EXPECT_EQ(WorldPixel({0, 0}), white);
    // A mesh whose vertex and texture offset went bad, through the repeating-texture path.
    auto* water = GameObject::Create("Water")->AddComponent<MeshRenderer>();
    water->mesh = Mesh::Grid({2, 2}, 2, 1);
    water->mesh.vertices[4].y = inf;
    water->mesh.uv[1].x = nan;
    water->material.mainTextureOffset = {0.5f, 0};
    water->sortingOrder = 2;
    EXPECT_EQ(WorldPixel({-0.25f, 0}), white);
    renderer().AddScreenPass([nan](DrawList& d) {
        d.Quad(ScreenRect{nan, 0, 10, 10}, {1, 0, 0, 1});
    });
    EXPECT_EQ(WorldPixel({0, 0}), white);
}

TEST_F(RenderFixture, LargeSpritesFromLargeTexturesDrawTheirOwnTexelsWithoutGaps) {
    // A 1280 x 720 picture at the same 18 pixels a unit, and a sprite of 2000 x 100 texels (red on
    // the left half, blue on the right) drawn 3600 x 1080 pixels large: far more than the
    // software renderer's sums hold in one triangle, so it is drawn in pieces, and no pixel
    // between the pieces may be left out.
    auto device = SdlRenderDevice::CreateOffscreen(1280, 720);
    ASSERT_TRUE(device);
    SDL_Surface* picture = device->Surface();
    renderer().SetDevice(std::move(device));
    camera->orthographicSize = 20;
    std::vector<std::uint32_t> pixels(2000 * 100);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 2000 < 1000 ? red : blue;
    SpriteRenderer* sprite =
        AddSprite(Sprite::Create(Texture::FromPixels(2000, 100, pixels), {0.5f, 0.5f}, 10.0f));
    sprite->GetTransform().SetLocalScale({1, 6, 1});
    struct Case {
        Vector2 at;                 // the sprite's middle, in world units
        float angle;                // degrees
        std::uint32_t left, right;  // either side of the picture's middle
        bool covers;                // the whole picture
    };
    const Case cases[] = {
        {{0, 0}, 0, red, blue, true},         {{0.39f, 0.27f}, 0, red, blue, true},
        {{0, 0}, 0.37f, red, blue, true},     {{0.5f, 0.35f}, 3, red, blue, true},
        {{0.13f, 0.1f}, 11, red, blue, true}, {{-98, 0}, 2, blue, blue, false},
        {{98, 0}, -2, red, red, false},  // only one end on screen
    };
    auto pixelAt = [picture](int x, int y) {
        return static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << ", turned " << c.angle);
        sprite->GetTransform().SetPosition({c.at, 0});
        sprite->GetTransform().SetEulerAngles({0, 0, c.angle});
        engine.Frame(1.0f / 60);
        SDL_RenderFlush(static_cast<SdlRenderDevice&>(renderer().Device()).Renderer());
        EXPECT_EQ(pixelAt(620, 360), c.left);
        EXPECT_EQ(pixelAt(660, 360), c.right);
        if (!c.covers) continue;
        int gaps = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                gaps += pixelAt(x, y) == black;
        EXPECT_EQ(gaps, 0) << "background pixels showing through";
    }
}
