/*
 * Loads a scene from content, lays an interface over it and runs 45 frames. The interface is a
 * screen pass registered on the renderer, so it is drawn along with the scene. Pixels are then
 * read back from the saved PNG, which checks drawing, writing and loading together.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/ScreenImage.h"

using namespace engine;

namespace {

// The showcase scene from content, with an interface drawn over it in screen space.
void BuildShowcase(Engine& engine) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::BuildScene("Scenes/RenderShowcase.json", roots))
        << SceneLoader::LastFault();
    for (GameObject* root : roots)
        engine.Adopt(*root, nullptr, &engine.ActiveScene());
    auto panel = Resources::Load<Sprite>("Sprites/Test/Panel");
    auto russian = Resources::Load<Font>("Fonts/Russian");
    // The handles are captured by value because the pass runs later, when this function's locals
    // are gone.
    engine.GetSystem<Renderer>().AddScreenPass([panel, russian](DrawList& d) {
        d.Image(*panel, {40, 40, 460, 150}, Color::White(), SpriteDrawMode::sliced, 0.5f);
        d.Text({nullptr, 34, Color::White(), TextAnchor::middle_center}, {40, 40, 460, 80},
               "Stickman Wreckway");
        d.Text({russian, 34, {1.0f, 0.85f, 0.2f, 1.0f}, TextAnchor::middle_center},
               {40, 105, 460, 70}, "Съешь же ещё этих булок");
        d.Quad(ScreenRect{1080, 40, 160, 40}, {0.94f, 0.14f, 0.24f, 0.8f});
    });
}

// The pitch is a row's length in bytes, padding included, so it is divided by 4; the surface must
// have 32-bit pixels, as LoadImage's have.
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

}  // namespace

TEST(RenderScreenshot, ShowcaseSceneDrawsToA1280x720Png) {
    Engine engine;
    BuildShowcase(engine);
    for (int i = 0; i < 45; ++i)
        engine.Frame(1.0f / 60);

    const RenderStats& stats = engine.GetSystem<Renderer>().Stats();
    EXPECT_EQ(stats.drawables, 12) << "every enabled drawable, the disabled crate left out";

    // WRECKWAY_SHOWCASE_PNG keeps the picture where it can be looked at.
    const char* keep = std::getenv("WRECKWAY_SHOWCASE_PNG");
    if (keep) {
        ASSERT_TRUE(CaptureScreenshot(engine, keep));
    }
    SDL_Surface* image = keep ? rendertest::LoadImage(keep) : rendertest::CaptureImage(engine);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    Uint8 r, g, b, a;
    // The camera's background in the top right corner, the interface's red bar below it.
    SDL_GetRGBA(PixelAt(image, 1279, 300), image->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 0x8e);
    EXPECT_EQ(g, 0xca);
    // The centre of the bar, which spans x 1080 to 1240 and y 40 to 80. Blended at alpha 0.8 over
    // the background above, red comes to about 0.8 * 240 + 0.2 * 142 = 220 and green to 0.8 * 36 +
    // 0.2 * 202 = 69.
    SDL_GetRGBA(PixelAt(image, 1160, 60), image->format, &r, &g, &b, &a);
    EXPECT_GT(r, 200);
    EXPECT_LT(g, 100);
    SDL_FreeSurface(image);
}
