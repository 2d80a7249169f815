#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/flow/GameController.h"
#include "game/services/Economy.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/InGameTestKit.h"
#include "game/ui/OutfitManager.h"
#include "game/ui/VehicleShop.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/game/GameTestKit.h"

namespace shoptest {

// Level 0 on its real scene, headless, its shops worked by taps on their real buttons. The
// interface's sounds are recorded for the session.
struct ShopLevel : gametest::GameSession {
    ShopLevel()
        : GameSession(Start::headless), previousSounds(game::IInterfaceSounds::Registered()) {}
    ~ShopLevel() { game::IInterfaceSounds::Register(previousSounds); }

    // The level with this balance saved; false when the scene would not load.
    bool Start(int money = 0) {
        game::Economy::instance()->money(money);
        if (!Load(1)) return false;
        Frames(2);
        game::IInterfaceSounds::Register(&sounds);
        return true;
    }

    // A control of the window manager's tree ("Vehicle Shop/Panel/Buy").
    static engine::GameObject* Control(const std::string& path) {
        game::CanvasManager* manager = game::CanvasManager::instance.Get();
        engine::Transform* t = manager ? manager->GetTransform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->GetGameObject() : nullptr;
    }
    // Taps the control `times` times within one frame, then lets the frame run.
    void Tap(const std::string& path, int times = 1) {
        engine::GameObject* control = Control(path);
        ASSERT_TRUE(control && control->ActiveInHierarchy()) << path << " is not shown";
        for (int i = 0; i < times; ++i) {
            Pointer(0, engine::PointerPhase::down, control);
            Pointer(0, engine::PointerPhase::up, control);
        }
        Frames(1);
    }
    void OpenGarage() {
        Tap("In Game/Preplay/Shop Buttons/Vehicle Shop");
        RunSeconds(0.3f);
    }
    void OpenOutfits() {
        Tap("In Game/Preplay/Shop Buttons/Outfit");
        RunSeconds(0.3f);
    }
    void Back(const std::string& shop) {
        Tap(shop + "/Back");
        RunSeconds(0.4f);
    }

    static game::CanvasManager& Manager() { return *game::CanvasManager::instance; }
    static game::VehicleShop& Garage() { return *Manager().VehicleShopWindow(); }
    static game::OutfitManager& Outfits() { return *Manager().OutfitShop(); }
    static game::GameController& Level() { return *game::GameController::instance; }
    static game::VehicleController& Vehicle() { return *Level().vehicleController; }
    static game::StickmanPhysicsController* PlayerRagdoll() { return Level().GetPlayerRagdoll(); }
    static int Balance() { return game::Economy::instance()->money(); }
    // A saved integer by its key name, as the next launch reads it from the file.
    static int Saved(const std::string& key) {
        gametest::TempDataFolder::Relaunch();
        return engine::Preferences::GetInt(key, 0);
    }
    static std::vector<int> Saved(const std::vector<std::string>& keys) {
        std::vector<int> values;
        for (const std::string& key : keys)
            values.push_back(Saved(key));
        return values;
    }

    gametest::RecordingSounds sounds;

private:
    game::IInterfaceSounds* previousSounds;
};

}  // namespace shoptest
