/*
 * Shakes a lens that hangs on a rig and checks how far it strays, how long it moves and that it
 * comes to rest exactly on the rig. The lens is a child object, so its local position is the shake
 * alone and the rig's own position can be checked apart from it. Tests call Shake, step frames and
 * read Jolt or IsShaking.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "game/GameTestKit.h"
#include "game/camera/CameraShake.h"
#include "game/services/PrefKeys.h"

using engine::Vector3;
using game::CameraShake;

namespace {

// The level's rig at (3, 4, -10) with its lens, a camera of half-height 4 that shakes, on it.
struct CameraShakeTest : gametest::GameFixture {
    CameraShakeTest() {
        EnterScene(1);
        rig = engine::GameObject::Create("Camera");
        rig->GetTransform().SetPosition({3.0f, 4.0f, -10.0f});
        lens = engine::GameObject::Create("Lens");
        lens->GetTransform().SetParent(&rig->GetTransform(), false);
        lens->AddComponent<engine::Camera>()->orthographicSize = 4.0f;
        shake = lens->AddComponent<CameraShake>();
    }
    float Jolt() const { return glm::length(lens->GetTransform().LocalPosition()); }

    engine::GameObject* rig = nullptr;
    engine::GameObject* lens = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AHitJoltsTheLensAboutTheRigAndTheSavedSettingSwitchesItOff) {
    struct Case {
        int saved;  // -1: nothing saved
        bool shakes;
    };
    // The row with nothing saved has to come first, as the later rows write the setting and do not
    // remove it. Any saved value other than 1 counts as off, hence the 7.
    const Case cases[] = {{-1, true}, {1, true}, {0, false}, {7, false}};
    for (const Case& c : cases) {
        if (c.saved >= 0) engine::Preferences::SetInt(game::PrefKeys::cameraShake, c.saved);
        shake->Shake(1.0f);
        float largest = 0.0f;
        for (int frame = 0; frame < 12; ++frame) {
            engine.Frame(1.0f / 60.0f);
            largest = std::max(largest, Jolt());
        }
        EXPECT_EQ(largest > 0.01f, c.shakes) << c.saved;
        // A jolt never reaches past amplitude x half-height, and the rig itself never moves.
        EXPECT_LE(largest, shake->amplitude * 4.0f + 1e-5f);
        EXPECT_EQ(rig->GetTransform().Position(), Vector3(3.0f, 4.0f, -10.0f));
        // A whole further duration after the 12 sampled frames, so the shake has surely run out.
        RunSeconds(shake->duration);
        EXPECT_FALSE(shake->IsShaking());
        EXPECT_EQ(lens->GetTransform().LocalPosition(), Vector3(0.0f)) << "back on the rig";
    }
}

TEST_F(CameraShakeTest, AWeakerHitDoesNotCutAStrongShakeShort) {
    shake->Shake(1.0f);
    RunSeconds(0.1f);
    shake->Shake(0.2f);
    // 0.05 s before the strong shake's end; the 0.1 s below then goes 0.05 s past it.
    RunSeconds(shake->duration - 0.15f);
    EXPECT_TRUE(shake->IsShaking()) << "the strong shake runs its full length";
    RunSeconds(0.1f);
    EXPECT_FALSE(shake->IsShaking());
    // A weak one alone is over sooner than a full one.
    shake->Shake(0.2f);
    RunSeconds(0.4f * shake->duration);
    EXPECT_FALSE(shake->IsShaking());
}

}  // namespace
