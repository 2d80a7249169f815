#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What `wreckway --sweep` is asked to do.
struct SweepOptions {
    std::string levels;  // "0,3,5-7"; empty: every level of the build list
    int runs = 200;      // runs per level
    unsigned seed = 1;
    int jobs = 0;            // runs at once; 0: the machine's cores, at most 8
    double timeout = 120.0;  // seconds of real time before a run is killed as hung
};

// The level numbers a --levels value names ("0,3,5-7": 0, 3, 5, 6 and 7), in order and each once;
// none when the text is not such a list.
std::optional<std::vector<int>> ParseLevelList(const std::string& text);

// One autoplayed run of a sweep: its level and what it is played with, all drawn from the
// sweep's seed, the level and the run's number, so a level's runs are the same whichever other
// levels are swept with it.
struct SweepRun {
    int level = 0;
    int index = 0;  // the run's number within its level
    unsigned seed = 1;
    float rampHeight = 0.0f;
    float dismountAt = 0.0f;
    float dismountProgress = 0.0f;
    int vehicle = 0;  // the vehicle's place in the catalogue, the saved "composition-id"
    int nitro = 0;    // the saved "use-nitro"
};

// The runs of one level: the vehicles take turns, so each plays as often as any other.
std::vector<SweepRun> PlanLevel(int level, int runs, unsigned seed, int vehicles);

// The arguments of the executable that play one run headless, its saved data in `dataDir`.
std::vector<std::string> RunArguments(const SweepRun& run, const std::string& dataDir);

// Plays the sweep: every run as a child process of this executable, `jobs` at once, a progress
// line on standard error, then one table per level and a summary on standard output, the same
// as one JSON object on its last line. Returns the process exit code: 0 when every run ended
// cleanly, 1 when a run logged an error, held a value that is not finite, never ended or was
// killed, 2 when the sweep could not start, and CLI11's validation code when --levels names a
// level that is not in the build list.
int RunSweep(const SweepOptions& options);

}  // namespace app
