#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "game/services/GameState.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/ui/IInGameLevel.h"
#include "game/ui/IShopLevel.h"
#include "game/vehicles/IVehicleLevel.h"
#include "game/vehicles/VehicleController.h"

namespace game {

class CameraFollow;
class DismountArrow;
class MapEditorManager;
class StickmanPhysicsController;
class StickmanPlayer;
class VehicleManager;

// The solver and contact defaults a level runs with.
struct GamePhysicsSettings {
    std::int32_t defaultSolverIterations = 10;
    std::int32_t defaultSolverVelocityIterations = 2;
    float bounceThreshold = 2.0f;
    float defaultContactOffset = 0.01f;

    static void Describe(engine::FieldBuilder<GamePhysicsSettings>& f);
};

// The controller of one scene's run: starts the level, holds the run's state, forwards the motor
// input to the vehicle, releases the rider at the play zone, throws it at the dismount and pays
// the run when the ragdoll has come to rest. The interface, the vehicles and the stickman reach
// it through the level interfaces it registers.
class GameController : public engine::Behaviour,
                       public IInGameLevel,
                       public IVehicleLevel,
                       public IStickmanLevel,
                       public IShopLevel {
public:
    // Set on creation; kept after destruction (a scene load makes a new one).
    static inline engine::Ref<GameController> instance;
    // What every level runs with: the content's own set is carried but not applied.
    static GamePhysicsSettings defaultGamePhysicsSettings;

    engine::Ref<StickmanPlayer> player;
    engine::Ref<CameraFollow> cam;
    engine::Ref<VehicleController> vehicleController;
    engine::Ref<DismountArrow> dismountArrow;
    engine::Ref<MapEditorManager> mapManager;
    engine::Ref<VehicleManager> vehicleManager;
    GamePhysicsSettings gamePhysicsSettings;
    bool isInMenu = false;
    // The main menu's warning indicator, shown behind the attract run until its throw.
    engine::Ref<engine::GameObject> menuWarningIndicator;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameState gameState() const { return _gameState; }
    void gameState(GameState value);
    void OnGameStateChanged(GameState previous, GameState current);

    static void ApplyGamePhysicsSettings(const GamePhysicsSettings& s);
    void VehicleInput(const game::VehicleInput& input);
    void VehicleInput(float motorPercent) override;
    void ChangeVehiclePosition(float percent);
    void OnPlayerEnterPlayZone(const engine::Vector3& enterPosition);
    void DismountInput(float angle, float progress);
    void EndGame() override;

    // IInGameLevel
    GameState GetGameState() const override { return _gameState; }
    void SetGameState(GameState state) override { gameState(state); }
    bool IsInMenu() const override { return isInMenu; }
    void StartDismountRotate() override;
    void SelectDismountDirection() override;
    void SetRampHeightPercent(float percent) override;
    void SpawnNextVehicleComposition() override;

    // IVehicleLevel
    void OnWheelsCollision() override;
    bool GetVehicleSpawnPosition(engine::Vector3& position) const override;
    void SetLevelVehicle(VehicleController& vehicle) override;
    void SetLevelPlayer(StickmanPlayer& stickman) override;
    void ApplySkinToPlayer(StickmanPlayer& stickman) override;
    void SetCameraTarget(engine::Transform& target) override;
    void LoadVehicleShopData() override;

    // IStickmanLevel
    bool IsBeforeGameplay() const override { return _gameState == GameState::before_gameplay; }
    bool IsGameplay() const override { return _gameState == GameState::gameplay; }
    bool IsLevelPlayer(const StickmanPlayer& stickman) const override;
    bool AddFracture() override;

    // IShopLevel
    VehicleManager* GetVehicleManager() const override { return vehicleManager.Get(); }
    void SetVehicleSpawnPoint(engine::Transform* point) override;
    StickmanPhysicsController* GetPlayerRagdoll() const override;

private:
    GameState _gameState = GameState::before_gameplay;
};

}  // namespace game
