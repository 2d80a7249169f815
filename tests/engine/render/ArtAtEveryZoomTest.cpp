#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/ScreenImage.h"

using namespace engine;

namespace {

// The stickman's own limb art in a tumbling pose. Each limb is drawn at its joint (the sprite's
// pivot) turned by `angle` degrees; the next joint lies `length` along the limb, which hangs down
// from its joint (arms, legs) or stands up on it (the body and the head).
struct Limb {
    const char* art;
    int parent;    // the limb at whose far end this one is jointed, -1 for the hip
    float length;  // from this joint to the next one
    float angle;   // degrees, counter-clockwise
    bool standsUp;
    int order;
};
const Limb limbs[] = {
    {"Pelvis", -1, 0.2f, 0, true, 0},        {"Belly", 0, 0.2f, 5, true, 3},
    {"Chest", 1, 0.2f, 10, true, 6},         {"Head", 2, 0.0f, 15, true, 9},
    {"ArmUpper", 2, 0.3f, 50, false, 12},    {"ArmLower", 4, 0.0f, 100, false, 15},
    {"ArmUpper", 2, 0.3f, -35, false, -6},   {"ArmLower", 6, 0.0f, -10, false, -9},
    {"LegUpper", -1, 0.42f, 30, false, 3},   {"LegLower", 8, 0.42f, 5, false, 6},
    {"Foot", 9, 0.0f, 5, false, 9},          {"LegUpper", -1, 0.42f, -25, false, -3},
    {"LegLower", 11, 0.42f, -40, false, -6}, {"Foot", 12, 0.0f, -40, false, -9},
};

// Builds the figure under a root tilted by 20 degrees, so hardly an edge lies along the pixels.
void BuildStickman() {
    auto* root = GameObject::Create("Stickman");
    root->GetTransform().SetPosition({-0.1f, -1.1f, 0});
    root->GetTransform().SetEulerAngles({0, 0, 20});
    std::vector<Vector2> ends;
    for (const Limb& limb : limbs) {
        const Vector2 joint = limb.parent < 0 ? Vector2(0, 0.95f) : ends[limb.parent];
        const float a = glm::radians(limb.angle);
        const Vector2 along = Vector2(-std::sin(a), std::cos(a)) * (limb.standsUp ? 1.0f : -1.0f);
        ends.push_back(joint + along * limb.length);
        auto* bone = GameObject::Create(limb.art);
        bone->GetTransform().SetParent(&root->GetTransform(), false);
        bone->GetTransform().SetLocalPosition({joint, 0});
        bone->GetTransform().SetLocalEulerAngles({0, 0, limb.angle});
        auto* art = bone->AddComponent<SpriteRenderer>();
        art->sprite = Resources::Load<Sprite>(std::string("Sprites/Stickman/") + limb.art);
        art->sortingOrder = limb.order;
    }
}

int Luma(SDL_Surface* image, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(image->pixels)[y * (image->pitch / 4) + x], image->format, &r,
                &g, &b, &a);
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// What the picture shows of the figure: how tall it stands (rows holding anything but the sky),
// how many of its pixels are dark (the outline's colour mostly), and how many of those stand
// alone, every one of their 8 neighbours light: the dots a figure breaks into when its art is
// sampled far too sparsely.
struct Figure {
    int height = 0;
    int dark = 0;
    int isolatedDark = 0;
};
Figure Examine(SDL_Surface* image, int skyLuma) {
    constexpr int darkBelow = 100;
    auto dark = [&](int x, int y) { return Luma(image, x, y) < darkBelow; };
    Figure f;
    int top = image->h, bottom = -1;
    for (int y = 1; y + 1 < image->h; ++y) {
        for (int x = 1; x + 1 < image->w; ++x) {
            if (std::abs(Luma(image, x, y) - skyLuma) > 4) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (!dark(x, y)) continue;
            ++f.dark;
            bool alone = true;
            for (int dy = -1; dy <= 1 && alone; ++dy)
                for (int dx = -1; dx <= 1 && alone; ++dx)
                    if ((dx != 0 || dy != 0) && dark(x + dx, y + dy)) alone = false;
            if (alone) ++f.isolatedDark;
        }
    }
    f.height = bottom >= top ? bottom - top + 1 : 0;
    return f;
}

}  // namespace

// The figure far off (30 pixels tall, where its 3-unit outline is a fifth of a pixel wide), at
// the level's own zoom and close up: drawn through the screenshot path, it keeps a whole outline
// and never breaks into lone dark dots.
TEST(ArtAtEveryZoom, AStickmanOutlineHasNoLoneDarkDotsFarOffOrCloseUp) {
    struct Case {
        float pixelsPerUnit;  // on screen
        int tallAbout;        // the figure's height on screen, in pixels
        int darkAtLeast;      // the outline shows as dark pixels once it is a pixel wide or more
    };
    const Case cases[] = {{16.0f, 30, 0}, {72.0f, 130, 150}, {165.0f, 300, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stickman " << c.tallAbout << " px tall");
        Engine engine;
        constexpr int w = 480, h = 400;
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = h / 2.0f / c.pixelsPerUnit;
        camera->backgroundColor = {0.56f, 0.79f, 0.90f, 1.0f};
        BuildStickman();
        engine.Frame(1.0f / 60);

        SDL_Surface* image = rendertest::CaptureImage(engine, w, h);
        ASSERT_NE(image, nullptr);
        const Figure f = Examine(image, Luma(image, 0, 0));
        SDL_FreeSurface(image);
        EXPECT_NEAR(f.height, c.tallAbout, c.tallAbout / 5);
        EXPECT_GE(f.dark, c.darkAtLeast);
        EXPECT_EQ(f.isolatedDark, 0) << "of " << f.dark << " dark pixels";
    }
}
