// Whole scenes with water: the stickman dropped into a pool floats and the run ends after it has
// floated long enough, and level 0 with a pool in front of the ramp ends its run in the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/samples/StickmanDropDirector.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platform/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameController.h"
#include "game/flow/MapEditorManager.h"
#include "game/flow/Ramp.h"
#include "game/props/Buoyancy2D.h"
#include "game/props/WaterDeformator2D.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/GameTestKit.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

struct WaterScene : gametest::GameSession {
    WaterScene() : GameSession(Start::headless) {}
};

// The pool scene: the stickman falls from 2 units above a pool 3 deep.
struct PoolRun : WaterScene {
    game::StickmanDropDirector* director = nullptr;

    bool Load() {
        if (!LoadTestScene("stickman-water")) return false;
        director = engine.FindObjectOfType<game::StickmanDropDirector>();
        return director != nullptr && director->Player() != nullptr;
    }
    game::StickmanPhysicsAnimation& Driver() const {
        return *director->Player()->physicsAnimationController;
    }
    game::StickmanPhysicsController& Ragdoll() const { return *Driver().physicsController; }
    // Frames until the run has ended and a second more, or the limit.
    void RunToTheEnd(float seconds) {
        int after = -1;
        for (int i = 0; i < static_cast<int>(seconds * 60) && after != 0; ++i) {
            engine.Frame(frame);
            if (after < 0 && !director->IsGameplay()) after = 60;
            if (after > 0) --after;
        }
    }
};

TEST(WaterScene, TheStickmanFloatsAndTheRunEndsOnceFiveSecondsAfterItEnteredTheWater) {
    PoolRun run;
    ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
    run.RunToTheEnd(15.0f);
    const nlohmann::json s = run.Summary();
    ASSERT_TRUE(s["entered_water_at"].is_number());
    ASSERT_TRUE(s["ended_at"].is_number()) << s.dump();
    const float entered = s["entered_water_at"].get<float>();
    const float ended = s["ended_at"].get<float>();
    EXPECT_GT(ended, entered + 5.0f);
    EXPECT_LE(ended, entered + 5.0f + frame + 1e-4f) << "the first frame past the limit";
    EXPECT_TRUE(s["ended_in_water"].get<bool>());
    EXPECT_TRUE(s["rested_at"].is_null());
    EXPECT_EQ(s["end_game_calls"], 1);
    EXPECT_EQ(s["non_finite"], 0);
    // Afloat: every limb between the pool's floor and a little above its surface at 3.
    EXPECT_GT(s["final_lowest_limb_y"].get<float>(), 1.0f);
    EXPECT_LT(s["final_highest_limb_y"].get<float>(), 3.3f);
    EXPECT_TRUE(run.Ragdoll().isInBuoyancy);
}

// Water and rest time out on the same frame: the run ends there, once.
TEST(WaterScene, WaterAndRestReachingTheirLimitsTogetherEndTheRunOnce) {
    PoolRun run;
    ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
    game::StickmanPhysicsAnimation& driver = run.Driver();
    game::StickmanPhysicsController& ragdoll = run.Ragdoll();
    for (int i = 0; i < 60 * 4 && !ragdoll.isInBuoyancy; ++i)
        run.engine.Frame(frame);
    ASSERT_TRUE(ragdoll.isInBuoyancy);
    run.engine.Frame(frame);
    // Both limits fall between this frame and the next.
    const float limit = engine::Time::GameTime() + 0.5f * frame;
    driver.conditionExists = true;
    driver.lastConditionTime = limit - driver.conditionsDelay;
    run.director->Player()->buoyancyEndGameTime = limit - ragdoll.lastBuoyancyEnterTime;
    run.RunToTheEnd(3.0f);
    const nlohmann::json s = run.Summary();
    ASSERT_TRUE(s["ended_at"].is_number());
    EXPECT_NEAR(s["ended_at"].get<float>(), limit + 0.5f * frame, 1e-4f);
    EXPECT_EQ(s["end_game_calls"], 1);
    EXPECT_TRUE(s["ended_in_water"].get<bool>());
}

// Crates dropped into a 2D pool splash its surface, float at it, and the surface settles.
TEST(WaterScene, CratesFloatInTheTwoDimensionalPoolAndItsSurfaceSettles) {
    WaterScene scene;
    ASSERT_TRUE(scene.LoadTestScene("water-2d")) << engine::SceneLoader::LastFault();
    const auto* surface = scene.engine.FindObjectOfType<game::WaterDeformator2D>();
    ASSERT_NE(surface, nullptr);
    const engine::Mesh& mesh = surface->GetGameObject().GetComponent<engine::MeshRenderer>()->mesh;
    float deepestDip = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        scene.engine.Frame(frame);
        for (size_t v = 0; v < mesh.vertices.size(); ++v)
            deepestDip = std::min(deepestDip, mesh.vertices[v].y - surface->originalVertices[v].y);
    }
    EXPECT_LT(deepestDip, -0.5f) << "something splashed";
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        EXPECT_NEAR(mesh.vertices[v].y, surface->originalVertices[v].y, 0.01f) << v;
    const auto crates = scene.engine.FindObjectsOfType<game::Buoyancy2D>();
    ASSERT_EQ(crates.size(), 5u);
    for (const game::Buoyancy2D* crate : crates) {
        // The pool's surface is at -1 and its floor at -4.
        const float y = crate->GetGameObject().GetComponent<engine::Rigidbody2D>()->Position().y;
        EXPECT_NEAR(y, -1.0f, 0.3f) << crate->GetGameObject().GetName();
    }
}

// Level 0 with a pool from just past the ramp's barrier to far beyond its goal line: a copy of
// the level made here, so it follows the level as the level changes. A thrown rider skims the
// water for tens of metres before the run ends in it.
struct Level0WaterRun : WaterScene {
    bool Load() {
        const auto text = engine::Files::Read(engine::Resources::FullPath("Scenes/Level0.json"));
        if (!text) return false;
        nlohmann::json level = nlohmann::json::parse(*text, nullptr, false);
        if (!level.is_object() || !level["objects"].is_array()) return false;
        for (nlohmann::json& object : level["objects"]) {
            if (object.value("template", "") == "Vehicles/VehicleManager")
                object["overrides"][""]["VehicleManager"]["useBuoyancyPhysics"] = true;
        }
        level["objects"].push_back(nlohmann::json::parse(R"({
            "name": "Water", "tag": "Water", "position": [102, 1.25, 0], "scale": [196, 2.5, 4],
            "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                {"type": "SpriteRenderer", "sprite": "Sprites/Props/WaterVolume",
                 "sortingOrder": 50}]})"));
        engine.SetSceneBuilder(
            [level](const engine::SceneEntry& entry, std::vector<engine::GameObject*>& roots) {
                if (entry.name == "Level0Water")
                    return engine::SceneLoader::BuildFromJson(level, "Level0Water", roots);
                return engine::SceneLoader::BuildScene(entry.path, roots);
            });
        if (!engine.LoadSceneNow({"Level0Water", ""}, 1)) return false;
        // The pool begins 4 units past the barrier and the zone line, wherever the level has
        // them, so the rider meets it only when thrown.
        const game::MapEditorManager* map = game::MapEditorManager::instance.Get();
        engine::GameObject* water = engine::GameObject::Find("Water");
        if (map == nullptr || !map->ramp || !map->ramp->rampBarrier || !map->zoneEnterLine ||
            water == nullptr) {
            return false;
        }
        const float start =
            std::max(map->ramp->rampBarrier->Position().x, map->zoneEnterLine->Position().x) + 4.0f;
        const engine::Vector3 at = water->GetTransform().Position();
        const float width = water->GetTransform().LocalScale().x;
        water->GetTransform().SetPosition({start + 0.5f * width, at.y, at.z});
        return true;
    }
};

TEST(WaterScene, ALevelZeroRunThatLandsInWaterEndsThereAndIsPaid) {
    Level0WaterRun run;
    ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
    game::GameController* gc = game::GameController::instance.Get();
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(canvas, nullptr);
    run.engine.Frame(frame);  // the vehicle and its rider are spawned
    ASSERT_NE(gc->player.Get(), nullptr);
    const game::StickmanPhysicsController& ragdoll =
        *gc->player->physicsAnimationController->physicsController;
    ASSERT_TRUE(ragdoll.useBuoyancyPhysics);

    long endFrame = -1;
    bool inWaterAtTheEnd = false;
    for (int i = 2; i < 60 * 90; ++i) {
        // A tap on the gas; the dismount is left to its own timing.
        if (i == 10)
            run.Pointer(0, engine::PointerPhase::down, &canvas->gasButton->GetGameObject());
        if (i == 12) run.Pointer(0, engine::PointerPhase::up, &canvas->gasButton->GetGameObject());
        run.engine.Frame(frame);
        if (endFrame < 0 && gc->gameState() == game::GameState::after_gameplay) {
            endFrame = i;
            inWaterAtTheEnd = ragdoll.isInBuoyancy;
        }
        if (endFrame > 0 && i > endFrame + 60) break;
    }
    ASSERT_GT(endFrame, 0) << "the run never ended";
    EXPECT_TRUE(inWaterAtTheEnd) << "the ragdoll ended the run in the water";
    EXPECT_LT(engine::Time::GameTime(), 60.0f);
    EXPECT_TRUE(canvas->gameEndGroup->ActiveInHierarchy()) << "the results are shown";

    const nlohmann::json report = run.Summary();
    std::vector<std::string> states;
    for (const auto& s : report["states"])
        states.push_back(s["state"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"before_gameplay", "gameplay", "after_gameplay"}));
    const int earned = game::RaceStatsManager::instance->currentRaceStats.totalMoneyEarned;
    EXPECT_GT(earned, 0);
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt(game::PrefKeys::money, -1), earned);
}

}  // namespace
