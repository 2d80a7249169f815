#include "game/flow/LevelRunReport.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/GameController.h"
#include "game/flow/MapEditorManager.h"
#include "game/flow/Ramp.h"
#include "game/services/Economy.h"
#include "game/services/LevelGoal.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {
namespace {

const char* StateName(GameState state) {
    for (const auto& [name, value] : engine::EnumNames<GameState>::Names()) {
        if (value == state) return name;
    }
    return "before_gameplay";
}

}  // namespace

void LevelRunReport::Describe(engine::FieldBuilder<engine::Component>& /*f*/) {}

void LevelRunReport::Awake() {
    balanceBefore = Economy::instance()->money();
    Record(GameState::before_gameplay);
}

void LevelRunReport::Record(GameState state) {
    if (!states.empty() && states.back().state == state) return;
    states.push_back({state, clockFrames});
    if (state != GameState::gameplay) return;
    const GameController* controller = GameController::instance.Get();
    if (controller != nullptr && controller->vehicleController) {
        vehicleAtStart = controller->vehicleController->GetTransform().Position();
    }
    if (const MapEditorManager* map = MapEditorManager::instance.Get(); map && map->ramp) {
        rampHeight = map->ramp->currentHeight;
    }
}

void LevelRunReport::LateUpdate() {
    // Frames are counted while the level's clock runs, so a pause leaves every moment in place.
    if (engine::Time::DeltaTime() > 0.0f) ++clockFrames;
    const long frame = clockFrames;
    const GameController* controller = GameController::instance.Get();
    if (controller == nullptr) return;
    Record(controller->gameState());
    if (wheelTearFrame < 0 && controller->vehicleController) {
        for (const WheelJoint& wheel : controller->vehicleController->wheels) {
            if (wheel.detached) wheelTearFrame = frame;
        }
    }
    const SlowmotionManager* slow = SlowmotionManager::InstanceIfExist();
    if (throwFrame < 0 && slow != nullptr && slow->isRunningSlowmotion) throwFrame = frame;
    if (throwFrame >= 0 && frame == throwFrame + 20) throwTimeScale = engine::Time::TimeScale();
    const MapEditorManager* map = MapEditorManager::instance.Get();
    if (playZoneFrame < 0 && map != nullptr && map->playerEnterPlayZone) playZoneFrame = frame;
    if (resultsFrame < 0 && controller->gameState() == GameState::after_gameplay) {
        resultsFrame = frame;
    }
}

nlohmann::json LevelRunReport::LimbsReport() {
    // Every limb of the level's rider by name, with what it took; none before a rider exists.
    nlohmann::json limbs = nlohmann::json::object();
    const GameController* controller = GameController::instance.Get();
    const StickmanPlayer* player = controller != nullptr ? controller->player.Get() : nullptr;
    if (player == nullptr) return limbs;
    const auto& taken = player->LimbDamage();
    for (std::size_t i = 0; i < taken.size(); ++i) {
        limbs[StickmanSkeletonUtils::skeletonLimbs[i]] = {{"damage", taken[i].damage},
                                                          {"fractured", taken[i].fractured}};
    }
    return limbs;
}

void LevelRunReport::Report(nlohmann::json& summary) const {
    nlohmann::json list = nlohmann::json::array();
    for (const StateEntry& s : states) {
        list.push_back({{"state", StateName(s.state)}, {"frame", s.frame}});
    }
    summary["states"] = list;
    const RaceStatsManager* manager = RaceStatsManager::instance.Get();
    const RaceStats stats = manager != nullptr ? manager->currentRaceStats : RaceStats{};
    summary["air_time"] = stats.airTime;
    summary["max_height"] = stats.maxHeight;
    summary["max_distance"] = stats.maxDistance;
    summary["fractures"] = stats.fracturesCount;
    summary["money_earned"] = stats.totalMoneyEarned;
    summary["goal"] = stats.goal ? nlohmann::json(GoalProgressName(stats.goal->progress))
                                 : nlohmann::json(nullptr);
    summary["ramp_height"] = rampHeight;
    summary["vehicle_at_start"] = {vehicleAtStart.x, vehicleAtStart.y};
    summary["balance_before"] = balanceBefore;
    summary["balance_after"] = Economy::instance()->money();
    summary["limbs"] = LimbsReport();
    summary["events"] = {{"wheel_torn_off", wheelTearFrame},
                         {"throw", throwFrame},
                         {"play_zone", playZoneFrame},
                         {"results", resultsFrame}};
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::LevelRunReport, "LevelRunReport")
