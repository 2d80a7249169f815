/*
 * Turns what each child process left behind into the sweep's figures, its verdict and its printed
 * table. ReadOutcome judges one run from its exit status, the last line of its output and its log;
 * SummarizeSweep groups the outcomes by level and has SummarizeLevel work out each level's figures
 * as JSON. FormatSweep and SweepClean read nothing but that JSON, so the table, the verdict and
 * the printed object agree. The key names tie these steps together: they are looked up unchecked,
 * so a key renamed where it is written must be renamed where it is read.
 */
#include "app/SweepReport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {
namespace {

using nlohmann::json;

// Runs of a level whose command line is shown under its table when they went wrong.
constexpr size_t shownProblems = 5;

// Closing newlines are skipped first, so "log\n{...}\n" gives the object and not an empty line.
// Empty output gives null, and text that does not parse gives a discarded value instead of an
// exception; callers tell both from a summary with is_object().
json LastLine(const std::string& output) {
    const size_t end = output.find_last_not_of('\n');
    if (end == std::string::npos) return json();
    const size_t start = output.rfind('\n', end);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return json::parse(output.substr(from, end + 1 - from), nullptr, false);
}

// A number of the summary; a missing one, or one printed as null (not finite), reads as `or`.
double Number(const json& summary, const json::json_pointer& at, double otherwise) {
    // contains comes first because the path may break off at any depth: without an events object,
    // /events/results reads as `otherwise`.
    return summary.contains(at) && summary[at].is_number() ? summary[at].get<double>() : otherwise;
}

// The first error the run logged, else the last thing it said.
std::string FirstError(const std::string& errors) {
    std::istringstream lines(errors);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        // A prefix test: "error: " further along a line does not count.
        if (line.rfind("error: ", 0) == 0) return line;
        if (!line.empty()) last = line;
    }
    return last;
}

// Lines of the run's log that tell of a value that was not finite: one the engine refused or
// stopped (a body's pose, a force), or one of the summary.
long NonFiniteLogLines(const std::string& errors) {
    std::istringstream lines(errors);
    std::string line;
    long count = 0;
    while (std::getline(lines, line)) {
        if (line.find("non-finite") != std::string::npos ||
            line.find("not finite") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// Takes a copy, since sorting would reorder the caller's list. 4, 1, 3 gives 3, and 1, 2, 4, 10
// gives (2 + 4) / 2 = 3; no values give none rather than 0.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

json OrNull(const std::optional<double>& value) {
    return value ? json(*value) : json(nullptr);
}

// The vehicle and nitro are not among the arguments, so the text in brackets tells what to put in
// the prefs file before the command plays the same run.
std::string Command(const SweepRun& run) {
    std::string command = "wreckway";
    for (const std::string& arg : RunArguments(run, "DIR"))
        command += " " + arg;
    return command + "   (DIR/prefs.json: composition-id " + std::to_string(run.vehicle) +
           ", use-nitro " + std::to_string(run.nitro) + ")";
}

// Empty when nothing went wrong, which SummarizeLevel relies on. A killed run is told by that
// alone, as ReadOutcome reads nothing more of it. Otherwise the parts are joined, as in "exit 1:
// error: x; 2 non-finite values".
std::string Problem(const RunOutcome& outcome) {
    if (outcome.killed) return "killed: ran past the timeout";
    std::string what;
    const auto add = [&what](const std::string& part) {
        what += (what.empty() ? "" : "; ") + part;
    };
    if (outcome.failed) add(outcome.fault.empty() ? "failed" : outcome.fault);
    if (!outcome.ended && !outcome.failed) add("never reached its results");
    if (outcome.nonFinite > 0) add(std::to_string(outcome.nonFinite) + " non-finite values");
    return what;
}

// Makes one pass over the level's runs to add up counts and gather money, then one over the
// vehicles. byVehicle, vehicleRuns and vehicleGoals share the index of `vehicles`. A figure with
// nothing behind it becomes null, so it cannot be taken for a real 0.
json SummarizeLevel(const std::vector<const RunOutcome*>& runs, int level, const std::string& scene,
                    const std::vector<std::string>& vehicles) {
    json out = {{"level", level}, {"scene", scene}, {"runs", runs.size()}};
    long completed = 0, goalRuns = 0, neverEnded = 0, killed = 0, nonFinite = 0, errors = 0;
    long torsoFrames = 0, torsoRuns = 0;
    std::vector<double> money;
    std::vector<std::vector<double>> byVehicle(vehicles.size());
    std::vector<size_t> vehicleRuns(vehicles.size(), 0);
    std::vector<size_t> vehicleGoals(vehicles.size(), 0);
    double longest = 0.0;
    double best = 0.0;
    json problems = json::array();
    for (const RunOutcome* run : runs) {
        if (run->goalCompleted) {
            ++goalRuns;
            completed += *run->goalCompleted ? 1 : 0;
        }
        neverEnded += run->ended ? 0 : 1;
        killed += run->killed ? 1 : 0;
        nonFinite += run->nonFinite;
        errors += run->failed ? 1 : 0;
        torsoFrames += run->torsoOutOfViewFrames;
        torsoRuns += run->torsoOutOfViewFrames > 0 ? 1 : 0;
        // A place outside the catalogue still counts for the level but not for a vehicle. A
        // negative one turns into a huge size_t and fails the same test.
        const size_t vehicle = size_t(run->run.vehicle);
        if (vehicle < vehicles.size()) {
            ++vehicleRuns[vehicle];
            vehicleGoals[vehicle] += run->goalCompleted.value_or(false) ? 1 : 0;
        }
        // Money and distance come from runs that reached their results without failing; a crashed
        // run's figures would pull the median down.
        if (run->ended && !run->failed) {
            money.push_back(double(run->money));
            if (vehicle < vehicles.size()) byVehicle[vehicle].push_back(double(run->money));
            // The first run sets the best outright, so a level where all money is negative does
            // not report the starting 0.
            best = money.size() == 1 ? double(run->money) : std::max(best, double(run->money));
            longest = std::max(longest, run->distance);
        }
        const std::string problem = Problem(*run);
        if (!problem.empty() && problems.size() < shownProblems) {
            problems.push_back(
                {{"run", run->run.index}, {"what", problem}, {"command", Command(run->run)}});
        }
    }
    out["has_goal"] = goalRuns > 0;
    out["goal_completed"] = completed;
    // The share is of all the level's runs, not just those that told of a goal: with 10 runs, 8
    // telling of one and 4 completing it, the rate is 0.4. goalRuns above 0 also means the divisor
    // is not 0.
    out["goal_rate"] = goalRuns > 0 ? json(double(completed) / double(runs.size())) : json(nullptr);
    out["money_median"] = OrNull(Median(money));
    out["money_best"] = money.empty() ? json(nullptr) : json(best);
    out["longest_distance"] = longest;
    out["never_ended"] = neverEnded;
    out["killed"] = killed;
    out["non_finite"] = nonFinite;
    out["errors"] = errors;
    out["torso_out_of_view_frames"] = torsoFrames;
    out["torso_out_of_view_runs"] = torsoRuns;
    json perVehicle = json::array();
    std::optional<double> top;
    for (size_t v = 0; v < vehicles.size(); ++v) {
        const std::optional<double> median = Median(byVehicle[v]);
        const json goalRate = goalRuns > 0 && vehicleRuns[v] > 0
                                  ? json(double(vehicleGoals[v]) / double(vehicleRuns[v]))
                                  : json(nullptr);
        perVehicle.push_back({{"name", vehicles[v]},
                              {"runs", vehicleRuns[v]},
                              {"goal_rate", goalRate},
                              {"money_median", OrNull(median)}});
        if (median && (!top || *median > *top)) top = median;
    }
    // The best by median money; a tie names every vehicle in it.
    json bestVehicles = json::array();
    // A second pass, because the top is known only after every vehicle has been seen. The exact
    // comparison works since top is one of these same stored medians: 120, 150 and 150 names the
    // second and third.
    for (const json& v : perVehicle) {
        if (top && v["money_median"].is_number() && v["money_median"].get<double>() == *top)
            bestVehicles.push_back(v["name"]);
    }
    out["vehicles"] = perVehicle;
    out["best_vehicles"] = bestVehicles;
    out["best_vehicle_money_median"] = OrNull(top);
    out["problems"] = problems;
    return out;
}

// Whole amounts print without decimals. A median of two whole amounts can end in a half: 10 and 15
// give "12.5 $". A null prints as "-".
std::string Money(const json& value) {
    if (!value.is_number()) return "-";
    char text[32];
    const double money = value.get<double>();
    std::snprintf(text, sizeof text, money == std::floor(money) ? "%.0f $" : "%.1f $", money);
    return text;
}

// A count that should be zero is marked when it is not, to catch the eye.
std::string Count(const json& value) {
    const long count = value.get<long>();
    return std::to_string(count) + (count != 0 ? "   <-- !" : "");
}

// Labels are padded to 20 characters to line up the values. A value of up to 135 characters fits
// the buffer with its line break; a longer one is cut.
void Line(std::string& out, const char* label, const std::string& value) {
    char text[160];
    std::snprintf(text, sizeof text, "  %-20s %s\n", label, value.c_str());
    out += text;
}

std::string Join(const json& names) {
    std::string out;
    for (const json& name : names)
        out += (out.empty() ? "" : ", ") + name.get<std::string>();
    return out;
}

}  // namespace

// Failure is decided first, in an order where each test makes the next one meaningful, and the
// figures are read afterwards. A run that crashed after printing its summary therefore has both a
// fault and figures.
RunOutcome ReadOutcome(const SweepRun& run, int status, bool killed, const std::string& output,
                       const std::string& errors) {
    RunOutcome outcome;
    outcome.run = run;
    outcome.killed = killed;
    // A killed run's output may stop anywhere, so none of it is read.
    if (killed) return outcome;
    const json summary = LastLine(output);
    // -1 is PlayAll's mark and not a real wait status, so it must be caught before the W macros
    // take it apart. WEXITSTATUS in turn means something only once a signal is ruled out. A
    // summary without an error count reads as 1 and so fails the run.
    if (status == -1) {
        outcome.failed = true;
        outcome.fault = "its process was lost";
    } else if (WIFSIGNALED(status)) {
        outcome.failed = true;
        outcome.fault = "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    } else if (!summary.is_object()) {
        outcome.failed = true;
        outcome.fault = "printed no summary (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (WEXITSTATUS(status) != 0 || Number(summary, json::json_pointer("/errors"), 1) > 0) {
        outcome.failed = true;
        outcome.fault = "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (outcome.failed) {
        if (const std::string said = FirstError(errors); !said.empty())
            outcome.fault += ": " + said;
    }
    // Counted before the return below, so a run that printed no summary still reports the values
    // its log told of.
    outcome.nonFinite = NonFiniteLogLines(errors);
    if (!summary.is_object()) return outcome;
    // Missing or null reads as -1 and means the results were not reached; 0 counts as reached.
    outcome.ended = Number(summary, json::json_pointer("/events/results"), -1) >= 0;
    outcome.nonFinite += long(Number(summary, json::json_pointer("/non_finite"), 0));
    outcome.torsoOutOfViewFrames =
        long(Number(summary, json::json_pointer("/torso_out_of_view_frames"), 0));
    // Left unset when the summary names no goal, which SummarizeLevel keeps apart from a goal that
    // was not completed.
    if (summary.contains("goal") && summary["goal"].is_string())
        outcome.goalCompleted = summary["goal"].get<std::string>() == "completed";
    outcome.money = long(Number(summary, json::json_pointer("/money_earned"), 0));
    outcome.distance = Number(summary, json::json_pointer("/max_distance"), 0);
    return outcome;
}

// Picks each level's runs by their level number, so outcomes may come in any order. `levels` must
// index `scenes`, and the pointers gathered here are good only as long as `outcomes` is.
json SummarizeSweep(const std::vector<RunOutcome>& outcomes, const std::vector<int>& levels,
                    const std::vector<std::string>& scenes,
                    const std::vector<std::string>& vehicles, const SweepOptions& options) {
    json out = {{"seed", options.seed}, {"runs_per_level", options.runs}, {"vehicles", vehicles}};
    json perLevel = json::array();
    std::vector<bool> bestSomewhere(vehicles.size(), false);
    for (const int level : levels) {
        std::vector<const RunOutcome*> runs;
        for (const RunOutcome& outcome : outcomes) {
            if (outcome.run.level == level) runs.push_back(&outcome);
        }
        perLevel.push_back(SummarizeLevel(runs, level, scenes[size_t(level)], vehicles));
        for (const json& name : perLevel.back()["best_vehicles"]) {
            // The names were copied from `vehicles`, so the search finds one and `at` needs no
            // test against the end. A vehicle that shares a tie counts as best there.
            const auto at = std::find(vehicles.begin(), vehicles.end(), name.get<std::string>());
            bestSomewhere[size_t(at - vehicles.begin())] = true;
        }
    }
    json neverBest = json::array();
    for (size_t v = 0; v < vehicles.size(); ++v) {
        if (!bestSomewhere[v]) neverBest.push_back(vehicles[v]);
    }
    out["levels"] = perLevel;
    out["never_best"] = neverBest;
    out["every_vehicle_best_somewhere"] = neverBest.empty();
    // Has to follow the levels being stored, since SweepClean reads them from `out`.
    out["clean"] = SweepClean(out);
    return out;
}

// The torso count and the goal rate are left out: the table may mark them to catch the eye, yet
// they do not change this verdict or the exit code that RunSweep takes from it.
bool SweepClean(const json& summary) {
    for (const json& level : summary["levels"]) {
        if (level["errors"] != 0 || level["non_finite"] != 0 || level["never_ended"] != 0)
            return false;
    }
    return true;
}

std::string FormatSweep(const json& summary) {
    std::string out;
    char text[200];
    for (const json& level : summary["levels"]) {
        std::snprintf(text, sizeof text, "Level %d  %s  (%ld runs)\n", level["level"].get<int>(),
                      level["scene"].get<std::string>().c_str(), level["runs"].get<long>());
        out += text;
        if (level["goal_rate"].is_number()) {
            // A goal should be solvable, yet not won by every other run.
            const double rate = level["goal_rate"].get<double>();
            // Both limits are exclusive. Of 200 runs, 9 completed (4.5 %) is marked as seldom
            // solved, 10 (5 %) and 120 (60 %) are not, and 130 (65 %) is marked as too easy.
            std::snprintf(text, sizeof text, "%.1f %%  (%ld of %ld runs)%s", 100.0 * rate,
                          level["goal_completed"].get<long>(), level["runs"].get<long>(),
                          rate < 0.05   ? "   <-- ! under 5 %: seldom solved"
                          : rate > 0.60 ? "   <-- ! over 60 %: too easy"
                                        : "");
            Line(out, "goal completed", text);
        } else {
            Line(out, "goal completed", "-  (no goal)");
        }
        Line(out, "money",
             "median " + Money(level["money_median"]) + ", best " + Money(level["money_best"]));
        std::snprintf(text, sizeof text, "%.1f m", level["longest_distance"].get<double>());
        Line(out, "longest distance", text);
        std::string neverEnded = Count(level["never_ended"]);
        if (level["killed"] != 0)
            neverEnded += "  (" + std::to_string(level["killed"].get<long>()) + " killed as hung)";
        Line(out, "never ended", neverEnded);
        Line(out, "non-finite values", Count(level["non_finite"]));
        Line(out, "runs with errors", Count(level["errors"]));
        std::string torso = Count(level["torso_out_of_view_frames"]);
        if (level["torso_out_of_view_runs"] != 0)
            torso += "  (frames, in " +
                     std::to_string(level["torso_out_of_view_runs"].get<long>()) + " runs)";
        Line(out, "torso out of view", torso);
        std::snprintf(text, sizeof text, "  %-20s %5s  %6s  %12s\n", "vehicle", "runs", "goal",
                      "median money");
        out += text;
        for (const json& vehicle : level["vehicles"]) {
            // Looks the name up among the level's best, so every vehicle in a tie gets the mark.
            const bool best =
                std::find(level["best_vehicles"].begin(), level["best_vehicles"].end(),
                          vehicle["name"]) != level["best_vehicles"].end();
            std::string goal = "-";
            if (vehicle["goal_rate"].is_number()) {
                char rate[16];
                std::snprintf(rate, sizeof rate, "%.0f %%",
                              vehicle["goal_rate"].get<double>() * 100.0);
                goal = rate;
            }
            std::snprintf(text, sizeof text, "    %-18s %5ld  %6s  %12s%s\n",
                          vehicle["name"].get<std::string>().c_str(), vehicle["runs"].get<long>(),
                          goal.c_str(), Money(vehicle["money_median"]).c_str(),
                          best ? "   best" : "");
            out += text;
        }
        if (!level["problems"].empty()) {
            out += "  runs that went wrong (the first " + std::to_string(shownProblems) +
                   "), each replayed by its command:\n";
            for (const json& problem : level["problems"]) {
                out += "    run " + std::to_string(problem["run"].get<int>()) + ": " +
                       problem["what"].get<std::string>() + "\n      " +
                       problem["command"].get<std::string>() + "\n";
            }
        }
        out += "\n";
    }
    out += "Best vehicle by median money\n";
    for (const json& level : summary["levels"]) {
        // The joined text is a temporary that lives until the end of this whole statement. Taking
        // its c_str() into a variable beforehand would leave a dangling pointer.
        std::snprintf(text, sizeof text, "  level %-3d %-16s %s\n", level["level"].get<int>(),
                      level["scene"].get<std::string>().c_str(),
                      level["best_vehicles"].empty() ? "-"
                                                     : (Join(level["best_vehicles"]) + "  " +
                                                        Money(level["best_vehicle_money_median"]))
                                                           .c_str());
        out += text;
    }
    out += summary["every_vehicle_best_somewhere"].get<bool>()
               ? "Every vehicle is best on at least one level.\n"
               : "Not every vehicle is best somewhere; never best: " + Join(summary["never_best"]) +
                     "\n";
    out += summary["clean"].get<bool>()
               ? "Every run ended cleanly.\n"
               : "Some runs went wrong (errors, non-finite values or runs that never ended).\n";
    return out;
}

}  // namespace app
