#include "game/flow/MapEditorManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/camera/CameraFollow.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/flow/Ramp.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/stickman/StickmanSkeletonLimb.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

void MapEditorManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = MapEditorManager;
    f.Field("minVehiclePosition", &C::minVehiclePosition)
        .Field("maxVehiclePosition", &C::maxVehiclePosition)
        .Field("vehicleSpawnPosition", &C::vehicleSpawnPosition)
        .Field("ramp", &C::ramp)
        .Field("dismountArrow", &C::dismountArrow)
        .Field("zoneEnterLine", &C::zoneEnterLine);
}

void MapEditorManager::Awake() {
    instance.Reset(this);
    startVehicleSpawnPosition = vehicleSpawnPosition;
}

void MapEditorManager::Start() {
    // The launch distance is remembered by the interface but moves nothing.
    (void)engine::Preferences::GetFloat(PrefKeys::distancePercent,
                                        PrefKeys::distancePercentDefault);
    const float height =
        engine::Preferences::GetFloat(PrefKeys::rampHeight, PrefKeys::rampHeightDefault);
    if (Ramp* r = ramp.Get()) {
        SetRampHeightPercent(height);
        // Runs are measured from the barrier.
        if (RaceStatsManager* stats = RaceStatsManager::instance.Get()) {
            if (!stats->rampBarrier) stats->rampBarrier = r->rampBarrier;
        }
    } else {
        engine::Log::Error("MapEditorManager has no ramp: the ramp height is not applied");
    }
    checkRoutine = StartRoutine(PlayZoneCheck());
}

engine::Vector3 MapEditorManager::GetVehicleSpawnPosition() const {
    return vehicleSpawnPosition ? vehicleSpawnPosition->Position() : engine::Vector3(0.0f);
}

void MapEditorManager::SetRampHeightPercent(float percent) {
    Ramp* r = ramp.Get();
    if (r == nullptr) return;
    r->SetHeightPercent(percent);
    // The spawn point rides on the slope. A vehicle already waiting there, before the run, is
    // spawned again on the new deck, as if the level had started with this height; otherwise it
    // would be left sunk into (or floating above) the deck it stood on.
    GameController* controller = GameController::instance.Get();
    if (controller == nullptr || controller->gameState() != GameState::before_gameplay) return;
    VehicleManager* vehicles = controller->vehicleManager.Get();
    if (vehicles != nullptr && vehicles->currentVehicle) {
        vehicles->SpawnCurrentVehicleComposition(vehicles->currentVehicleCompositionID, false);
    }
}

void MapEditorManager::SetVehicleDistancePercent(float /*percent*/) {}

engine::Routine MapEditorManager::PlayZoneCheck() {
    // One check at a time; each waits 0.05 s of game time, so slow motion spaces them out.
    while (true) {
        co_await engine::WaitSeconds{checkInterval};
        if (CheckPlayZone()) co_return;
    }
}

bool MapEditorManager::CheckPlayZone() {
    GameController* controller = GameController::instance.Get();
    if (controller == nullptr || !zoneEnterLine) return false;
    StickmanPlayer* stickman = controller->player.Get();
    if (stickman == nullptr || !stickman->physicsAnimationController) return false;
    StickmanPhysicsController* ragdoll =
        stickman->physicsAnimationController->physicsController.Get();
    if (ragdoll == nullptr) return false;
    const float lineX = zoneEnterLine->Position().x;
    for (StickmanSkeletonLimb* limb : ragdoll->GetSkeletonLimbs()) {
        if (limb == nullptr) continue;
        const engine::Vector3 p = limb->GetLimbTransform().Position();
        if (p.x <= lineX) continue;
        playerEnterPlayZone = true;
        controller->OnPlayerEnterPlayZone(p);
        if (DismountArrow* arrow = dismountArrow.Get()) arrow->EndRotateForcedCallback();
        if (CameraFollow* camera = CameraFollow::instance.Get()) {
            if (StickmanSkeletonLimb* spine0 = ragdoll->GetLimb("spine0")) {
                camera->TempFollowPlayerOnEnter(&spine0->GetLimbTransform());
            }
        }
        return true;
    }
    return false;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::MapEditorManager, "MapEditorManager")
