/*
 * Runs one scene's level from start to payout and passes calls between the interface, vehicle,
 * rider, camera and map. Awake publishes the controller, and Start sets up statistics, time scale,
 * physics defaults and the ad banner. During the run the dismount arrow is started and frozen
 * through here; a wheel collision goes to the arrow, which comes back with an angle to
 * DismountInput for the throw. EndGame then turns the ragdoll's records into statistics and money.
 * The scene references may be empty, so methods check them and skip the part that is missing.
 */
#include "game/flow/GameController.h"

#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/effects/EffectsManager.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/MapEditorManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Economy.h"
#include "game/services/IInGameInterface.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/JointsFrequency.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/OutfitManager.h"
#include "game/ui/VehicleShop.h"
#include "game/vehicles/VehicleManager.h"

namespace game {
namespace {

// Runs the solver with 8 iterations where a plain GamePhysicsSettings has 10; the other three
// values equal the struct's own defaults.
GamePhysicsSettings MakeDefaultPhysicsSettings() {
    GamePhysicsSettings s;
    s.defaultSolverIterations = 8;
    s.defaultSolverVelocityIterations = 2;
    s.bounceThreshold = 2.0f;
    s.defaultContactOffset = 0.01f;
    return s;
}

// Follows the chain from player to animation driver to ragdoll, and gives null as soon as a link
// is missing. The last link can be empty too, so callers must check the result.
StickmanPhysicsController* Ragdoll(StickmanPlayer* player) {
    if (player == nullptr || !player->physicsAnimationController) return nullptr;
    return player->physicsAnimationController->physicsController.Get();
}

}  // namespace

GamePhysicsSettings GameController::defaultGamePhysicsSettings = MakeDefaultPhysicsSettings();

void GamePhysicsSettings::Describe(engine::FieldBuilder<GamePhysicsSettings>& f) {
    f.Field("defaultSolverIterations", &GamePhysicsSettings::defaultSolverIterations)
        .Field("defaultSolverVelocityIterations",
               &GamePhysicsSettings::defaultSolverVelocityIterations)
        .Field("bounceThreshold", &GamePhysicsSettings::bounceThreshold)
        .Field("defaultContactOffset", &GamePhysicsSettings::defaultContactOffset);
}

void GameController::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = GameController;
    f.Field("player", &C::player)
        .Field("cam", &C::cam)
        .Field("vehicleController", &C::vehicleController)
        .Field("dismountArrow", &C::dismountArrow)
        .Field("mapManager", &C::mapManager)
        .Field("vehicleManager", &C::vehicleManager)
        .Field("gamePhysicsSettings", &C::gamePhysicsSettings)
        .Field("isInMenu", &C::isInMenu)
        .Field("menuWarningIndicator", &C::menuWarningIndicator);
}

// Registration happens here rather than in Start, and OnDestroy undoes the four interface
// registrations one for one. An interface added to the class needs a line in both.
void GameController::Awake() {
    instance.Reset(this);
    IInGameLevel::Register(this);
    IVehicleLevel::Register(this);
    IStickmanLevel::Register(this);
    IShopLevel::Register(this);
}

void GameController::OnDestroy() {
    IInGameLevel::Unregister(this);
    IVehicleLevel::Unregister(this);
    IStickmanLevel::Unregister(this);
    IShopLevel::Unregister(this);
}

void GameController::Start() {
    if (RaceStatsManager* stats = RaceStatsManager::instance.Get()) {
        stats->Initialize(isInMenu);
    } else {
        engine::Log::Error("GameController: the scene has no RaceStatsManager");
    }
    // The time scale is engine-wide, so it is set to normal speed here in case an earlier slow
    // motion left it changed.
    engine::Time::SetTimeScale(1.0f);
    ApplyGamePhysicsSettings(defaultGamePhysicsSettings);
    AdsManager* ads = AdsManager::instance();
    if (!isInMenu) {
        if (ads != nullptr) ads->ShowBanner();
    } else {
        if (menuWarningIndicator) menuWarningIndicator->SetActive(true);
        if (ads != nullptr) ads->HideBanner();
    }
}

// Setting the current state again does nothing. The new value is stored before the hook runs, so
// code called from the hook already reads the new state.
void GameController::gameState(GameState value) {
    if (value == _gameState) return;
    const GameState previous = _gameState;
    _gameState = value;
    OnGameStateChanged(previous, value);
}

void GameController::OnGameStateChanged(GameState /*previous*/, GameState /*current*/) {}

void GameController::ApplyGamePhysicsSettings(const GamePhysicsSettings& s) {
    engine::Physics::SetDefaultSolverIterations(s.defaultSolverIterations);
    engine::Physics::SetDefaultSolverVelocityIterations(s.defaultSolverVelocityIterations);
    engine::Physics::SetBounceThreshold(s.bounceThreshold);
    engine::Physics::SetDefaultContactOffset(s.defaultContactOffset);
}

// Input is dropped while the level has no vehicle.
void GameController::VehicleInput(const game::VehicleInput& input) {
    if (VehicleController* vehicle = vehicleController.Get()) vehicle->VehicleInput(input);
}

void GameController::VehicleInput(float motorPercent) {
    // The type needs its namespace here, because inside the class the plain name means the member
    // functions. Fields other than motorPercent keep their defaults.
    game::VehicleInput input;
    input.motorPercent = motorPercent;
    VehicleInput(input);
}

void GameController::ChangeVehiclePosition(float /*percent*/) {}

// Releases the rider without throwing it: the joints go weak, the rider joints are cleared and the
// wheels come off, but limb velocities and the run's state stay as they are.
void GameController::OnPlayerEnterPlayZone(const engine::Vector3& /*enterPosition*/) {
    if (IInGameInterface* canvas = IInGameInterface::Get()) canvas->OnEnterPlayZone();
    if (StickmanPhysicsController* ragdoll = Ragdoll(player.Get())) {
        ragdoll->SetJointsFrequency(JointsFrequencyState::weak_4_joint);
    }
    if (VehicleManager* manager = vehicleManager.Get()) manager->ClearPlayerRiderJoints();
    if (VehicleController* vehicle = vehicleController.Get()) vehicle->DetachAllWheels();
}

// Throws the rider at the given angle, in degrees. The state moves to gameplay first if it was
// anything else; the camera, slow motion, ragdoll, vehicle and sound then follow, each skipped or
// reduced when its object is missing.
void GameController::DismountInput(float angle, float /*progress*/) {
    if (_gameState != GameState::gameplay) gameState(GameState::gameplay);
    if (IInGameInterface* canvas = IInGameInterface::Get()) canvas->OnEnterPlayZone();

    StickmanPhysicsController* ragdoll = Ragdoll(player.Get());
    if (ragdoll != nullptr) {
        // The camera is moved only when the ragdoll has this limb; the throw below does not depend
        // on it.
        if (StickmanPhysicsLimb* spine1 = ragdoll->GetLimb("spine1")) {
            if (CameraFollow* camera = CameraFollow::instance.Get()) {
                camera->SetCameraTarget(&spine1->GetLimbTransform());
                camera->AfterEnterZoneFollow(&spine1->GetLimbTransform());
            }
        }
    }
    // The rider's joints are cleared before the limbs get their new velocities below.
    if (VehicleManager* manager = vehicleManager.Get()) manager->ClearPlayerRiderJoints();

    if (isInMenu) {
        if (menuWarningIndicator) menuWarningIndicator->SetActive(false);
        SlowmotionManager::instance()->CreateSlowmotion(
            SlowmotionParams(0.02f, 0.2f, std::numeric_limits<float>::max(), 0.8f));
    } else {
        SlowmotionManager::instance()->CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
    }

    if (ragdoll != nullptr) {
        ragdoll->SetJointsFrequency(JointsFrequencyState::weak_4_joint);
        // Turns the x axis about z by the angle: 0 gives (1, 0, 0), 90 gives (0, 1, 0), and the
        // untouched 31.5 gives about (0.85, 0.52, 0).
        const engine::Vector3 direction =
            engine::AngleAxis(angle, engine::Vector3(0.0f, 0.0f, 1.0f)) *
            engine::Vector3(1.0f, 0.0f, 0.0f);
        for (const auto& limb : ragdoll->physicsLimbs) {
            engine::Rigidbody* body = limb ? limb->rb.Get() : nullptr;
            // Limbs without a body are passed over, so a partly built ragdoll is still thrown.
            if (body == nullptr) continue;
            // Each limb draws its own torque about z, in either direction, so the limbs do not all
            // spin alike.
            body->AddTorque(engine::Vector3(0.0f, 0.0f, engine::Random::Range(-100.0f, 100.0f)),
                            engine::ForceMode::force);
            // Each limb keeps 85 % of its own speed but takes the common direction. A limb moving
            // at 10 in whatever direction leaves at (0, 8.5, 0) for an angle of 90, and a limb at
            // rest stays at rest.
            body->SetVelocity(direction * glm::length(body->Velocity()) * 0.85f);
        }
    }

    if (VehicleController* vehicle = vehicleController.Get()) {
        vehicle->DetachAllWheels();
        vehicle->useSound = false;
    }
    // One of two crash sounds is drawn, played at a quarter volume with a pitch between 0.5 and
    // 1.5 so that repeated crashes differ.
    const std::string crash = engine::Random::Range(0, 2) == 1 ? "crash-1" : "crash";
    EffectsManager::instance()->PlaySoundOnce(
        crash, SoundPlaySettings(0.25f, engine::Random::Range(0.5f, 1.5f)), 0.0f);
}

// Closes the run and pays it. Each call outside the menu adds the money, so call it once per run.
void GameController::EndGame() {
    // The menu's run has no result: its state is left alone and nothing is shown or paid.
    if (isInMenu) return;
    gameState(GameState::after_gameplay);
    RaceStatsManager* stats = RaceStatsManager::instance.Get();
    // The state has already moved to after_gameplay here, but without statistics there is no
    // result screen, no money and no GameEnd.
    if (stats == nullptr) {
        engine::Log::Error("GameController: the run ended without a RaceStatsManager");
        return;
    }
    // These stay zero when the player or its animation driver is missing, and the statistics are
    // then worked out from zeros.
    float airTime = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    if (player && player->physicsAnimationController) {
        const StickmanPhysicsAnimation& driver = *player->physicsAnimationController;
        airTime = driver.airTime;
        maxX = driver.maxXPos;
        maxY = driver.maxYPos;
    }
    // This must come before the display and the payout, which both read currentRaceStats. The
    // fracture count passed in is the one AddFracture has been raising during the run.
    stats->CalculateStats(airTime, maxX, maxY, stats->currentRaceStats.fracturesCount);
    IInGameInterface* canvas = IInGameInterface::Get();
    if (canvas != nullptr) canvas->ShowRaceStats(stats->currentRaceStats);
    // The money is added even when there is no interface to show the result.
    Economy::instance()->AddMoney(stats->currentRaceStats.totalMoneyEarned);
    if (canvas != nullptr) canvas->GameEnd();
}

void GameController::StartDismountRotate() {
    DismountArrow* arrow = dismountArrow.Get();
    VehicleController* vehicle = vehicleController.Get();
    if (arrow == nullptr) return;
    // Without a vehicle the arrow gets no target and swings where it stands.
    arrow->StartRotate(vehicle != nullptr ? vehicle->followRoot.Get() : nullptr,
                       [this](float angle, float progress) { DismountInput(angle, progress); });
}

void GameController::SelectDismountDirection() {
    if (DismountArrow* arrow = dismountArrow.Get()) arrow->SelectDirection();
}

void GameController::SetRampHeightPercent(float percent) {
    if (MapEditorManager* map = mapManager.Get()) map->SetRampHeightPercent(percent);
}

void GameController::SpawnNextVehicleComposition() {
    if (VehicleManager* manager = vehicleManager.Get()) manager->SpawnNewVehicleComposition();
}

// The arrow answers by calling DismountInput through GameController::instance, so without an arrow
// a wheel collision throws nobody.
void GameController::OnWheelsCollision() {
    if (DismountArrow* arrow = dismountArrow.Get()) arrow->OnWheelsCollision();
}

// Returns false and leaves position untouched when there is no map or the map has no spawn point;
// callers must check the result before using it.
bool GameController::GetVehicleSpawnPosition(engine::Vector3& position) const {
    const MapEditorManager* map = mapManager.Get();
    if (map == nullptr || !map->vehicleSpawnPosition) return false;
    position = map->GetVehicleSpawnPosition();
    return true;
}

// The map holds its own reference to the vehicle's transform, so both are replaced together;
// otherwise the map would go on using the previous vehicle. SetLevelPlayer does the same for the
// rider.
void GameController::SetLevelVehicle(VehicleController& vehicle) {
    vehicleController.Reset(&vehicle);
    if (MapEditorManager* map = mapManager.Get()) map->vehicle.Reset(&vehicle.GetTransform());
}

void GameController::SetLevelPlayer(StickmanPlayer& stickman) {
    player.Reset(&stickman);
    if (MapEditorManager* map = mapManager.Get()) map->player.Reset(&stickman.GetTransform());
}

void GameController::ApplySkinToPlayer(StickmanPlayer& stickman) {
    OutfitManager* outfits =
        CanvasManager::instance ? CanvasManager::instance->OutfitShop() : nullptr;
    // Takes the ragdoll of the stickman passed in, which need not be the level's current player.
    // Without a ragdoll or an outfit shop the skin is left as it is.
    if (StickmanPhysicsController* ragdoll = Ragdoll(&stickman); ragdoll && outfits) {
        outfits->ApplySkinToPlayer(*ragdoll);
    }
}

void GameController::SetCameraTarget(engine::Transform& target) {
    if (CameraFollow* camera = CameraFollow::instance.Get()) camera->SetCameraTarget(&target);
}

void GameController::LoadVehicleShopData() {
    if (VehicleShop* shop =
            CanvasManager::instance ? CanvasManager::instance->VehicleShopWindow() : nullptr) {
        shop->LoadData();
    }
}

// A null point puts the map back to its starting spawn point, which undoes an earlier override.
void GameController::SetVehicleSpawnPoint(engine::Transform* point) {
    MapEditorManager* map = mapManager.Get();
    if (map == nullptr) return;
    map->vehicleSpawnPosition =
        point != nullptr ? engine::Ref<engine::Transform>(point) : map->startVehicleSpawnPosition;
}

StickmanPhysicsController* GameController::GetPlayerRagdoll() const {
    return Ragdoll(player.Get());
}

// Compares identity, so another stickman in the scene does not count as the player.
bool GameController::IsLevelPlayer(const StickmanPlayer& stickman) const {
    return player.Get() == &stickman;
}

// Returns false when there is no RaceStatsManager and the fracture was not counted.
bool GameController::AddFracture() {
    RaceStatsManager* stats = RaceStatsManager::instance.Get();
    if (stats == nullptr) return false;
    ++stats->currentRaceStats.fracturesCount;
    return true;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::GameController, "GameController")
