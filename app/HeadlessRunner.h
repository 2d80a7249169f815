#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"

namespace engine {
class Engine;
}

namespace app {

// Frames a played level may take when no limit is given: 90 s, past the minute of game time a
// run may last plus its slow motion.
inline constexpr int autoplayFrameLimit = 90 * 60;
// The frame of a headless run, and of a run played by itself in the window.
inline constexpr float fixedFrameDelta = 1.0f / 60.0f;

// How the executable runs the game, in the window or headless: the same options start both the
// same way.
struct RunOptions {
    std::string scene;  // build index or name; empty: the first scene of the build list
    int frames = 600;
    unsigned seed = 1;
    std::string inputFile;
    std::string screenshotPath;
    int screenshotFrame = -1;  // -1: the last frame
    // A level played by itself: the gas, then the dismount (and the pause) as asked.
    bool autoplay = false;
    AutoplayInputs play;
};

// The build index a --scene value names (a number or a scene name); -1 when there is none.
int ResolveScene(const engine::Engine& engine, const std::string& scene);

// Starts a scene by build index or name, or a scene file of content/Scenes that is not in the
// build list. False (logged) when there is none or it is broken.
bool StartScene(engine::Engine& engine, const std::string& scene);

// Logs as an error every value of a run's summary that is not a finite number, by its path
// ("stats.air_time"): JSON has no such numbers and would print it as null.
void ReportNonFinite(const nlohmann::json& summary);

// What the window game and the headless runner do alike before the first frame: seed the random
// generator, read the scripted input, install the build list and start the scene. False (logged)
// when one of them fails.
bool StartRun(engine::Engine& engine, const RunOptions& options);

// Prints what the scene reports about its run, with the frames, the game time, the scene and the
// errors logged, as one JSON object on one line. Returns the exit code of the run: 0, 1 when it
// logged an error (a value of the summary that is not finite among them), or 3 when a save of
// the preferences failed (what the run paid or bought is not on disk).
int PrintSummary(engine::Engine& engine, nlohmann::json summary = nlohmann::json::object());
// The summary PrintSummary prints: the scene's report with the frames, game time, scene and
// errors.
nlohmann::json BuildSummary(engine::Engine& engine, nlohmann::json summary);
// Prints a built summary as one line and returns the run's exit code, as PrintSummary.
int PrintBuiltSummary(const nlohmann::json& summary);

// Runs the game with null backends at a fixed frame delta of 1/60 s and prints the run's summary
// as one JSON object on the last line. Returns the process exit code: 0, 1 when the run logged
// an error, 2 when it could not start, 3 when a save of the preferences failed.
int RunHeadless(const RunOptions& options);

}  // namespace app
