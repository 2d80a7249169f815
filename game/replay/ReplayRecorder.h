#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Engine;
}

namespace game {

// Records every run of a level as it is played, from the scene's load to the scene's end: the
// state it began from, each frame's real delta and input events, and a checksum of every body
// after each fixed step. A recorder given a replay to check instead compares every step's
// checksum with the recorded one and logs the first step where the two runs part.
class ReplayRecorder : public engine::EngineSystem {
public:
    // The checksum of the world as it stands: every rigid body's pose and velocity, in the order
    // the bodies were created.
    static std::uint32_t WorldChecksum(engine::Engine& engine);

    // Recording: every level run is saved to the data folder's replays/ when its scene ends
    // (with the summary builder's summary of it), or by Finish.
    void SetSummaryBuilder(std::function<nlohmann::json()> builder) {
        summaryBuilder = std::move(builder);
    }
    void SetSeed(std::uint64_t value) { seed = value; }
    // The ramp slider of the run being recorded was moved before its first frame.
    void RampMovedBeforeTheRun() {
        if (current && !rampTaken) current->rampMoved = true;
    }
    // Saves the run being recorded with its summary and stops recording it; the path written,
    // or empty when no level run is being recorded or it could not be written.
    std::string Finish(const nlohmann::json& summary);
    const std::optional<ReplayRecord>& Current() const { return current; }
    // Where the last run finished was saved (empty: none yet, or it could not be written).
    const std::string& LastSaved() const { return lastSaved; }

    // Checking: the steps of the run played must give the checksums of this one.
    void Check(const ReplayRecord& recorded);
    // Fixed steps checked and whether each gave the recorded checksum so far.
    long StepsChecked() const { return steps; }
    bool Matched() const { return divergedAt < 0; }
    long DivergedAt() const { return divergedAt; }
    // The world's checksum after the last fixed step, as it was taken then. Reading the bodies
    // between frames instead would make a body made that frame at once, not at the next step,
    // which changes the run.
    std::uint32_t LastChecksum() const { return lastChecksum; }

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void EndFrame() override;
    void SceneEnding() override;
    void SceneLoading(int buildIndex) override;
    // After physics (0 and 1): the step's checksum sees the poses the solver left.
    int Order() const override { return 10; }

private:
    void Begin(int buildIndex);

    std::function<nlohmann::json()> summaryBuilder;
    std::uint64_t seed = 0;
    std::optional<ReplayRecord> current;  // the run being recorded
    std::string lastSaved;
    bool rampTaken = false;
    bool inFrame = false;    // between this frame's BeginFrame and EndFrame
    bool skipFrame = false;  // the frame the level was loaded in is not the run's
    long frames = 0;         // frames recorded so far
    std::uint32_t lastChecksum = 0;
    long steps = 0;  // fixed steps since the run began
    long stepsAtFrameStart = 0;

    std::optional<ReplayRecord> checked;  // the run being checked against
    long divergedAt = -1;
};

}  // namespace game
