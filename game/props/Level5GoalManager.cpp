/*
 * Collects the scene's rings once at start and checks their activated flags each time the goal is
 * asked for.
 */
#include "game/props/Level5GoalManager.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"

namespace game {

std::vector<engine::Ref<SimpleRing>> Level5GoalManager::SceneRings() {
    std::vector<engine::Ref<SimpleRing>> found;
    for (SimpleRing* ring : engine::FindObjectsOfType<SimpleRing>())
        found.emplace_back(ring);
    return found;
}

void Level5GoalManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    LevelGoalManager::Describe(f);
    f.Field("rings", &Level5GoalManager::rings);
}

void Level5GoalManager::Start() {
    // Replaces any list loaded from content; rings created after this are not counted.
    rings = SceneRings();
}

const LevelGoal& Level5GoalManager::GetGoal(const RaceStats& /*raceStats*/) {
    // A ring gone from the scene is no longer one to pass.
    const bool allLit =
        std::none_of(rings.begin(), rings.end(),
                     [](const engine::Ref<SimpleRing>& r) { return r && !r->activated; });
    goal.progress = allLit ? GoalProgress::completed : GoalProgress::failed;
    return goal;
}

WRECKWAY_REGISTER_COMPONENT(Level5GoalManager)

}  // namespace game
