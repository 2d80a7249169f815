#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneReport.h"
#include "engine/math/Types.h"
#include "game/services/GameState.h"

namespace game {

// Watches a level's run and tells what it came to: each game state with the frame it began,
// the frames of the run's moments (first wheel torn off, the throw, the play zone, the end), the
// ramp height and where the vehicle stood when the run began, the measurements, the money and the
// balance before and after. Frames count from the level's start, only while its clock runs.
// Each such frame, once it is drawn, it also checks the run's soundness: every pose and velocity
// of the ragdoll and the vehicle and the camera's place and zoom are finite numbers, and, until
// the results show, the ragdoll's torso is inside the camera's view.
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
    float rampHeight = -1.0f;              // the ramp's height when the run began
    engine::Vector3 vehicleAtStart{0.0f};  // the vehicle's position then
    long clockFrames = 0;                  // frames of this level in which game time moved
    long nonFinite = 0;  // poses, velocities and camera values seen that were not finite numbers
    // Frames before the results in which a limb of the ragdoll's torso (its centre) was outside
    // the camera's view rectangle.
    long torsoOutOfViewFrames = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Report(nlohmann::json& summary) const override;

private:
    void Record(GameState state);
    engine::Routine CheckEachDrawnFrame();
    void CountNonFinite();
    void CheckTorsoInView();
};

}  // namespace game
