#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "game/services/GameState.h"

namespace game {

// Watches a level's run and tells what it came to: each game state with the frame it began,
// the frames of the run's moments (first wheel torn off, the throw, the play zone, the end), the
// measurements, the money and the balance before and after.
class LevelRunReport : public engine::Behaviour, public engine::SceneReporter {
public:
    struct StateEntry {
        GameState state;
        long frame;
    };
    std::vector<StateEntry> states;
    long wheelTearFrame = -1;
    long throwFrame = -1;
    long playZoneFrame = -1;
    long resultsFrame = -1;
    float throwTimeScale = 1.0f;  // the time scale a few frames after the throw
    std::int32_t balanceBefore = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void LateUpdate() override;
    void Report(nlohmann::json& summary) const override;

private:
    void Record(GameState state);
};

}  // namespace game
