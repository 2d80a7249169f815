#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/platform/BuiltInAdNetwork.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameTestKit.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/AdsManager.h"
#include "game/services/TimeControlAds.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/IInGameLevel.h"
#include "game/ui/IShopWindow.h"
#include "game/ui/InGameCanvas.h"

namespace gametest {

// Stands in for the level's game controller: keeps the state and records what the interface
// asked of the vehicle, the dismount arrow and the ramp.
struct RecordingLevel : game::IInGameLevel {
    game::GameState state = game::GameState::before_gameplay;
    int stateChanges = 0;
    bool inMenu = false;
    // Grows until a test clears it, so clear it just before the frames to be measured.
    std::vector<float> motor;  // every motor input, in order
    int dismountStarts = 0;
    int dismountSelects = 0;
    // Starts below any percentage, which tells "never set" from a height of 0.
    float rampHeight = -1.0f;
    int vehicleSpawns = 0;

    game::GameState GetGameState() const override { return state; }
    void SetGameState(game::GameState value) override {
        // Setting the state it already has does not count, so one start of play gives 1 however
        // often it is repeated.
        if (value != state) ++stateChanges;
        state = value;
    }
    bool IsInMenu() const override { return inMenu; }
    void VehicleInput(float motorPercent) override { motor.push_back(motorPercent); }
    void StartDismountRotate() override { ++dismountStarts; }
    void SelectDismountDirection() override { ++dismountSelects; }
    void SetRampHeightPercent(float percent) override { rampHeight = percent; }
    void SpawnNextVehicleComposition() override { ++vehicleSpawns; }
};

struct RecordingSounds : game::IInterfaceSounds {
    std::vector<std::string> played;
    // Keeps the name alone; the two numbers are ignored.
    void PlaySoundOnce(const std::string& name, float, float) override { played.push_back(name); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
};

// A level scene holding the in-game interface, the dialog window and the advertising services
// on the built-in network, on a 1280 x 720 screen.
struct InGameFixture : GameFixture {
    explicit InGameFixture(int scene = 5) {
        game::IInGameLevel::Register(&level);
        game::IInterfaceSounds::Register(&sounds);
        engine::UISystem::Current().SetScreenSize({1280.0f, 720.0f});
        EnterScene(scene);
        auto* services = engine::GameObject::Create("Ads");
        ads = services->AddComponent<game::AdsManager>();
        services->AddComponent<game::TimeControlAds>();
        engine::GameObject* dialogTemplate = engine::Resources::LoadTemplate("UI/DialogWindow");
        EXPECT_NE(dialogTemplate, nullptr) << engine::SceneLoader::LastFault();
        if (dialogTemplate) engine::Instantiate(*dialogTemplate);
        BuildInterface();
        RunSeconds(0.6f);  // the ads load
    }
    ~InGameFixture() override {
        game::IInGameLevel::Unregister(&level);
        // The effects manager's requests again, for the tests that follow in this process.
        game::IInterfaceSounds::Register(previousSounds);
    }
    // The interface of the active scene (again after a scene load).
    void BuildInterface() {
        engine::GameObject* source = engine::Resources::LoadTemplate("UI/InGameCanvas");
        ASSERT_NE(source, nullptr) << engine::SceneLoader::LastFault();
        engine::Instantiate(*source);
        canvas = game::InGameCanvas::instance.Get();
        manager = game::CanvasManager::instance.Get();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(manager, nullptr);
    }

    engine::BuiltInAdNetwork& Network() {
        // A cast to a reference throws std::bad_cast if another network is in use, rather than
        // giving null.
        return dynamic_cast<engine::BuiltInAdNetwork&>(
            engine.GetSystem<engine::AdService>().Network());
    }
    // Lets the video shown play for `seconds`, then presses its close button.
    void WatchVideo(float seconds) {
        // The extra tenth puts the close safely past the given time: 5 seconds closes at about
        // 5.1. The run after it lets the outcome reach the game.
        RunSeconds(seconds + 0.1f);
        Network().PressClose();
        RunSeconds(0.1f);
    }
    engine::EventSystem& Events() { return engine::EventSystem::Current(); }
    // Different ids act as different fingers, so one control can be held while another is pressed.
    void Down(engine::Vector2 p, int id = 0) {
        Events().InjectPointer(id, engine::PointerPhase::down, p);
    }
    void Up(engine::Vector2 p, int id = 0) {
        Events().InjectPointer(id, engine::PointerPhase::up, p);
    }
    void Tap(engine::Vector2 p) {
        // Both events are injected with no frame between them; use Down and Up with a frame in
        // between to test holding.
        Down(p);
        Up(p);
    }
    // False for an empty reference too, and for an active object under an inactive parent.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->ActiveInHierarchy();
    }
    std::string DialogText() const {
        const game::DialogWindow* dialog = game::DialogWindow::instance.Get();
        // A closed window gives an empty string, so text left from an earlier message is not
        // mistaken for a current one.
        if (dialog == nullptr || !dialog->canvasRoot || !dialog->canvasRoot->ActiveSelf())
            return {};
        return dialog->dialogText ? dialog->dialogText->text : std::string();
    }

    RecordingLevel level;
    RecordingSounds sounds;
    game::IInterfaceSounds* previousSounds = game::IInterfaceSounds::Registered();
    game::AdsManager* ads = nullptr;
    game::InGameCanvas* canvas = nullptr;
    game::CanvasManager* manager = nullptr;
};

// Screen points of the template's controls on 1280 x 720.
namespace at {
// These hold only for the screen size set in the fixture; moving a control in the template means
// moving its point here.
constexpr engine::Vector2 gas{1110, 170};
constexpr engine::Vector2 dismount{170, 170};
constexpr engine::Vector2 pause{90, 650};
}  // namespace at

}  // namespace gametest
