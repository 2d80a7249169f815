#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/effects/EffectsTestKit.h"
#include "game/effects/ExplosionParticle.h"
#include "game/effects/PooledParticle.h"
#include "tests/engine/render/ScreenImage.h"

namespace {

// The five particle kinds side by side as the game summons them, and a floating icon, drawn to a
// 1280×720 image: a camera of size 4, so 90 pixels to a unit, over a dusk-blue sky.
struct EffectsShowcaseTest : effectstest::EffectsFixture {
    EffectsShowcaseTest() {
        StartLevel();
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 4.0f;
        camera->backgroundColor = {0.24f, 0.35f, 0.5f, 1.0f};
    }
    ~EffectsShowcaseTest() override {
        if (image != nullptr) SDL_FreeSurface(image);
    }

    bool Capture() {
        image = rendertest::CaptureImage(engine);
        return image != nullptr;
    }
    // Pixels of a world rectangle that pass the test.
    int Count(float x0, float y0, float x1, float y1, const std::function<bool(int, int, int)>& f) {
        int n = 0;
        for (int py = Py(y1); py < Py(y0); ++py) {
            for (int px = Px(x0); px < Px(x1); ++px) {
                const auto* p =
                    static_cast<const Uint8*>(image->pixels) + py * image->pitch + px * 4;
                if (f(p[0], p[1], p[2])) ++n;
            }
        }
        return n;
    }
    static int Px(float x) { return std::clamp(static_cast<int>(640 + x * 90), 0, 1280); }
    static int Py(float y) { return std::clamp(static_cast<int>(360 - y * 90), 0, 720); }

    SDL_Surface* image = nullptr;
};

TEST_F(EffectsShowcaseTest, EveryKindReadsInItsOwnColours) {
    game::EffectsManager& effects = Effects();
    RunSeconds(0.5f);                                       // past the pool's warm-up of dust
    const engine::Quaternion up = engine::Euler(0, 0, 90);  // from the x axis to a floor's normal
    ASSERT_TRUE(effects.SummonParticle<game::BloodParticle>({-5.6f, -1.5f, 0}, up));
    ASSERT_TRUE(effects.SummonParticle<game::DustParticle>({-2.8f, -1.5f, 0}, up));
    ASSERT_TRUE(effects.SummonParticle<game::GearParticle>({0, -1.5f, 0}, engine::Euler(0, 45, 0)));
    ASSERT_TRUE(effects.SummonParticle<game::BulletImpactParticle>({2.8f, -1.5f, 0}, up));
    ASSERT_TRUE(effects.SummonParticle<game::ExplosionParticle>({5.0f, -0.5f, 0},
                                                                engine::IdentityRotation()));
    // A floating icon over the gears, tied to a point to its right.
    engine::GameObject* limb = engine::GameObject::Create("Limb");
    limb->GetTransform().SetPosition({2, 2.6f, 0});
    ASSERT_TRUE(effects.SummonFloatingIcon("Fracture", &limb->GetTransform(), {0, 3.3f, 0}, {},
                                           game::TargetRelativeOffset::world));
    RunSeconds(0.15f);
    ASSERT_TRUE(Capture());

    const auto red = [](int r, int g, int b) { return r > 120 && g < 60 && b < 70; };
    const auto dust = [](int r, int g, int b) { return r > 120 && r > b + 10 && g > 110; };
    const auto steel = [](int r, int g, int b) {
        return r > 110 && r < 200 && std::abs(r - g) < 16 && std::abs(g - b) < 20;
    };
    const auto spark = [](int r, int g, int b) { return r > 220 && g > 170 && b < 160; };
    const auto fire = [](int r, int g, int b) { return r > 220 && g > 90 && g < 230 && b < 110; };
    EXPECT_GT(Count(-7, -2, -4.2f, 2, red), 150) << "blood droplets";
    EXPECT_GT(Count(-4.2f, -2.5f, -1.4f, 1, dust), 600) << "dust puffs";
    EXPECT_GT(Count(-1.4f, -2, 1.4f, 2, steel), 400) << "gears";
    EXPECT_GT(Count(1.4f, -2, 4.2f, 2, spark), 80) << "sparks";
    EXPECT_GT(Count(4.2f, -3, 7.1f, 2.5f, fire), 8000) << "the blast's flash";
    EXPECT_GT(Count(-0.4f, 2.9f, 0.4f, 3.7f, red), 500) << "the icon's badge";
    EXPECT_EQ(Count(-7, -2, -4.2f, 2, fire) + Count(-1.4f, -2, 1.4f, 2, red), 0)
        << "each effect keeps to its own place";

    // Half a second on the flash is over and the blast's smoke rises.
    RunSeconds(0.5f);
    SDL_FreeSurface(image);
    ASSERT_TRUE(Capture());
    const auto smoke = [](int r, int, int b) { return r < 110 && r > 50 && b < 130 && b - r < 20; };
    EXPECT_EQ(Count(4.2f, -3, 7.1f, 2.5f, fire), 0);
    EXPECT_GT(Count(3, -3, 7.1f, 3.5f, smoke), 5000) << "smoke";
    EXPECT_GT(Count(-7, -4, -4.2f, 4, red), 30) << "droplets still in flight";
}

}  // namespace
