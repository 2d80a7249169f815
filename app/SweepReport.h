#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Sweep.h"

namespace app {

// What one run of a sweep came to, read from its exit and the summary it printed.
struct RunOutcome {
    SweepRun run;
    bool ended = false;   // it reached its results
    bool killed = false;  // it ran past the timeout and was killed
    bool failed = false;  // it logged an error, exited non-zero, crashed or printed no summary
    long nonFinite = 0;   // values not finite: those the run counted and those its log tells of
    long torsoOutOfViewFrames = 0;
    std::optional<bool> goalCompleted;  // none: the level has no goal
    long money = 0;
    double distance = 0.0;
    std::string fault;  // what went wrong, as the run told it
};

// Reads a run's outcome from its exit status (as waitpid gives it) and what it printed.
RunOutcome ReadOutcome(const SweepRun& run, int status, bool killed, const std::string& output,
                       const std::string& errors);

// What the sweep found: per level its runs, goal completion, money, distance and faults, per
// vehicle its median money, and which vehicle is best by median money where. `scenes` names the
// scene of each level, `vehicles` the catalogue. Outcomes come level by level, in run order.
nlohmann::json SummarizeSweep(const std::vector<RunOutcome>& outcomes,
                              const std::vector<int>& levels,
                              const std::vector<std::string>& scenes,
                              const std::vector<std::string>& vehicles,
                              const SweepOptions& options);

// The summary as a level designer reads it: one table per level, then what is best where.
std::string FormatSweep(const nlohmann::json& summary);

// True when every run of the summary ended cleanly: no errors, no values that are not finite, no
// run that never ended.
bool SweepClean(const nlohmann::json& summary);

}  // namespace app
