/*
 * Plays a batch of autoplayed runs in child processes and prints what they came to. RunSweep reads
 * the levels and vehicles from the content, has PlanLevel draw each level's runs, and hands the
 * joined plan to PlayAll, which starts children of this same executable, polls them and turns exit
 * status and captured text into outcomes. A run's place in the plan is also its outcome's place,
 * so the order in which children finish does not matter. A step that cannot go on fills a fault
 * text, to be tested before its result is used.
 */
#include "app/Sweep.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "app/SweepReport.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/platform/PreferencesFile.h"
#include "game/services/PrefKeys.h"
#include "game/vehicles/VehicleManager.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A small, well-mixed generator whose numbers are the same on every machine (the standard
// library's distributions are not), so the same seed plays the same runs everywhere.
class Draws {
public:
    // Seed, level and index take separate bits as long as the index stays below 2^20 and the level
    // below 2^12: seed 1, level 2, index 3 gives 0x100200003. Mixing then drives neighbouring runs
    // far apart.
    Draws(unsigned seed, int level, int index)
        : state(Mix((std::uint64_t{seed} << 32) ^ (std::uint64_t(level) << 20) ^
                    std::uint64_t(index))) {}

    std::uint64_t Next() { return Mix(state += 0x9e3779b97f4a7c15ULL); }
    // Uniform in lo..hi, kept to three decimals as the command line will carry it.
    float Uniform(float lo, float hi) {
        // The top 53 bits, as many as a double holds exactly, give a unit from 0 up to but not
        // including 1; the rounding can still reach hi. From 0.3 to 8 a unit of 0.5 gives 4.15,
        // which Decimals writes as 4.150, so the text loses nothing of the planned value.
        const double unit = double(Next() >> 11) * 0x1.0p-53;
        return float(std::round((lo + (hi - lo) * unit) * 1000.0) / 1000.0);
    }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state;
};

std::string Decimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

// What a sweep plays over: the levels of the build list (by scene name) and the vehicles of the
// catalogue, read from the content as the game reads them.
struct SweepContent {
    std::vector<std::string> levelScenes;  // level N is scene N + 1
    std::vector<std::string> vehicles;
    std::string fault;
};

SweepContent ReadContent() {
    SweepContent content;
    engine::Engine engine;
    if (!engine::SceneLoader::InstallBuildList(engine)) {
        content.fault = "the build list could not be read";
        return content;
    }
    const auto& list = engine.BuildList();
    // Scene 0 is no level, so list[1] becomes levelScenes[0]; RunArguments adds the 1 back.
    for (size_t i = 1; i < list.size(); ++i)
        content.levelScenes.push_back(list[i].name);
    std::string fault;
    const engine::GameObject* manager =
        engine::Resources::LoadTemplate("Vehicles/VehicleManager", fault);
    const auto* vehicles = manager ? manager->GetComponent<game::VehicleManager>() : nullptr;
    if (vehicles != nullptr) {
        for (const game::VehiclePreset& preset : vehicles->presets)
            content.vehicles.push_back(preset.vehicleName);
    }
    if (content.vehicles.empty()) {
        content.fault = "the vehicle catalogue Vehicles/VehicleManager holds no vehicle" +
                        (fault.empty() ? std::string() : ": " + fault);
    }
    return content;
}

// The link names the running binary whatever the working directory, so children run the same
// program. Empty on failure.
std::string FullExecutablePath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// One run being played by a child process.
struct Child {
    size_t slot = 0;  // the run's place in the plan
    pid_t pid = -1;
    Clock::time_point started;
    fs::path dataDir, outPath, errPath;
};

std::string ReadText(const fs::path& path) {
    return engine::Files::Read(path.string()).value_or(std::string());
}

// Starts the run in a child of this executable, without a shell: its standard output and error
// go to files of the sweep's folder, its saved data (only the vehicle and nitro choice) to a
// folder of its own.
bool Spawn(const std::string& executable, const SweepRun& run, const fs::path& folder, Child& child,
           std::string& fault) {
    const std::string name = "run-" + std::to_string(run.level) + "-" + std::to_string(run.index);
    child.dataDir = folder / name;
    child.outPath = folder / (name + ".out");
    child.errPath = folder / (name + ".err");
    std::error_code ec;
    fs::create_directory(child.dataDir, ec);
    const engine::PreferencesFile::Ints saved{
        {std::string(game::PrefKeys::compositionId), run.vehicle},
        {std::string(game::PrefKeys::useNitro), run.nitro}};
    // A folder that could not be made is caught here too. The file must be in place before the
    // spawn, since the child may read it at once.
    if (ec || !engine::Files::WriteAtomic((child.dataDir / "prefs.json").string(),
                                          engine::PreferencesFile::Format(saved, {}))) {
        fault = "could not write the saved data of a run under " + folder.string();
        return false;
    }
    // argv will point into these strings, so the executable goes in first: an insertion after the
    // pointers were taken would move the strings and leave them dangling. args has to live until
    // posix_spawn returns.
    std::vector<std::string> args = RunArguments(run, child.dataDir.string());
    args.insert(args.begin(), executable);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Input from /dev/null keeps a child off the sweep's terminal. Output goes to files, not
    // pipes: nothing reads it until the child has ended, and a full pipe would block the child
    // until the timeout.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, child.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, child.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error =
        posix_spawn(&child.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, not through errno.
    if (error != 0) {
        fault = "could not start " + executable + ": " + std::strerror(error);
        return false;
    }
    child.started = Clock::now();
    return true;
}

std::string Minutes(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// The progress line on standard error: rewritten in place on a terminal, a plain line every
// tenth of the way (and at the end) otherwise.
class Progress {
public:
    explicit Progress(size_t total) : total(total), terminal(::isatty(2) != 0) {}

    // PlayAll calls this on every pass, so most calls return early. A terminal is redrawn when the
    // count changed or half a second has passed, which keeps the elapsed time moving; elsewhere
    // 200 runs give lines at multiples of 20.
    void Show(size_t done, int level, const std::string& scene) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const size_t step = std::max<size_t>(1, total / 10);
        if (!terminal && done != total && (done == 0 || done % step != 0 || done == shown)) return;
        if (terminal && done == shown && elapsed - shownAt < 0.5) return;
        shown = done;
        shownAt = elapsed;
        // Average time per finished run times the runs left: 20 of 200 after 30 seconds gives 1.5
        // * 180 = 270 seconds, shown as 4:30. With none finished there is nothing to divide by.
        const std::string eta =
            done > 0 ? Minutes(elapsed / double(done) * double(total - done)) : "-";
        std::fprintf(stderr, "%ssweep: %zu/%zu runs, level %d (%s), %s elapsed, ETA %s%s",
                     terminal ? "\r\033[K" : "", done, total, level, scene.c_str(),
                     Minutes(elapsed).c_str(), eta.c_str(), terminal ? "" : "\n");
        if (terminal && done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    size_t total;
    bool terminal;
    Clock::time_point start = Clock::now();
    // Matches no real count, so the first call on a terminal draws at once.
    size_t shown = size_t(-1);
    double shownAt = 0.0;
};

// Plays every run of the plan, `jobs` at once, and reads what each came to.
std::vector<RunOutcome> PlayAll(const std::vector<SweepRun>& plan, const SweepOptions& options,
                                int jobs, const SweepContent& content, std::string& fault) {
    const std::string executable = FullExecutablePath();
    if (executable.empty()) {
        fault = "could not find this executable's own file";
        return {};
    }
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "wreckway-sweep-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        fault = "could not make a folder for the runs under " + pattern;
        return {};
    }
    const fs::path folder = pattern;

    // Full size from the start, since runs finish out of order and each writes to its own slot.
    // After a fault some slots stay unfilled, and RunSweep drops the list.
    std::vector<RunOutcome> outcomes(plan.size());
    std::vector<Child> running;
    size_t next = 0;
    size_t done = 0;
    Progress progress(plan.size());
    const auto timeout = std::chrono::duration<double>(options.timeout);
    while ((next < plan.size() || !running.empty()) && fault.empty()) {
        // Fills the free places. A failed spawn leaves its fault and does not enter `running`; the
        // pass below still runs once before the outer loop stops.
        while (running.size() < size_t(jobs) && next < plan.size()) {
            Child child;
            child.slot = next;
            if (!Spawn(executable, plan[next], folder, child, fault)) break;
            running.push_back(child);
            ++next;
        }
        bool reaped = false;
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            pid_t waited = ::waitpid(it->pid, &status, WNOHANG);
            const bool hung = waited == 0 && Clock::now() - it->started > timeout;
            if (hung) {
                // Only this run's own process, by its id.
                ::kill(it->pid, SIGKILL);
                // The first waitpid did not reap the child, so its id could not pass to another
                // process before the signal. This wait blocks until the killed child is gone,
                // leaving no zombie.
                waited = ::waitpid(it->pid, &status, 0);
            }
            if (waited == 0) {
                ++it;
                continue;
            }
            const SweepRun& run = plan[it->slot];
            // The files are read before their removal below. A status counts only when waitpid
            // returned this child; otherwise -1 tells ReadOutcome that the process was lost.
            outcomes[it->slot] = ReadOutcome(run, waited == it->pid ? status : -1, hung,
                                             ReadText(it->outPath), ReadText(it->errPath));
            fs::remove_all(it->dataDir, ec);
            fs::remove(it->outPath, ec);
            fs::remove(it->errPath, ec);
            it = running.erase(it);
            ++done;
            reaped = true;
        }
        // Clamped because done reaches plan.size() on the last pass. An empty plan does not enter
        // the loop, so the subtraction cannot wrap.
        const SweepRun& current = plan[std::min(done, plan.size() - 1)];
        progress.Show(done, current.level, content.levelScenes[size_t(current.level)]);
        // No sleep after a run has ended: a place is free then, and the next pass fills it at
        // once.
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A sweep that could not go on still waits for the runs it started.
    for (Child& child : running) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
    }
    fs::remove_all(folder, ec);
    return outcomes;
}

}  // namespace

// Reads each item between commas as N or N-M: "5-7,6" gives 5, 6, 7, 6, then 5, 6, 7 once sorted
// and freed of duplicates. One bad item refuses the whole text, as do a falling range (5-3) and a
// second dash (3-5-7).
std::optional<std::vector<int>> ParseLevelList(const std::string& text) {
    std::vector<int> levels;
    size_t start = 0;
    // With <= an empty text, or one that ends in a comma, gets a pass for its empty item, which
    // number() refuses.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        const size_t dash = item.find('-');
        const std::string first = item.substr(0, dash);
        const std::string last = dash == std::string::npos ? first : item.substr(dash + 1);
        const auto number = [](const std::string& digits) -> std::optional<int> {
            // At most six digits keep stoi from overflowing, and digits alone mean no level is
            // negative.
            if (digits.empty() || digits.size() > 6 ||
                digits.find_first_not_of("0123456789") != std::string::npos) {
                return std::nullopt;
            }
            return std::stoi(digits);
        };
        const std::optional<int> a = number(first);
        const std::optional<int> b = number(last);
        if (!a || !b || *a > *b) return std::nullopt;
        for (int level = *a; level <= *b; ++level)
            levels.push_back(level);
        start = end + 1;
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

// Each run has a generator of its own, so asking for more runs leaves the earlier ones as they
// were. The order of the draws matters too: one put before the others changes what the same sweep
// seed plays.
std::vector<SweepRun> PlanLevel(int level, int runs, unsigned seed, int vehicles) {
    std::vector<SweepRun> plan;
    vehicles = std::max(vehicles, 1);
    for (int index = 0; index < runs; ++index) {
        Draws draws(seed, level, index);
        SweepRun run;
        run.level = level;
        run.index = index;
        // From 1 to 0x7fffffff: not zero, and within a signed 32-bit int.
        run.seed = unsigned(draws.Next() % 0x7fffffffULL) + 1;
        run.rampHeight = draws.Uniform(0.0f, 1.0f);
        run.dismountAt = draws.Uniform(0.3f, 8.0f);
        run.dismountProgress = draws.Uniform(0.0f, 1.0f);
        // Each vehicle in turn, with and without its nitro in turn.
        run.vehicle = index % vehicles;
        // With 3 vehicles, runs 0-2 save 0, runs 3-5 save 1 and runs 6-8 save 0 again, so a full
        // turn takes 6 runs.
        run.nitro = (index / vehicles) % 2;
        plan.push_back(run);
    }
    return plan;
}

// The report prints its commands from this list too, so they match what was played. Vehicle and
// nitro are absent because Spawn puts them in the prefs file under dataDir.
std::vector<std::string> RunArguments(const SweepRun& run, const std::string& dataDir) {
    return {"--headless",
            "--scene",
            std::to_string(run.level + 1),
            "--autoplay",
            "--seed",
            std::to_string(run.seed),
            "--ramp-height",
            Decimals(run.rampHeight),
            "--dismount-at",
            Decimals(run.dismountAt),
            "--dismount-progress",
            Decimals(run.dismountProgress),
            "--data-dir",
            dataDir};
}

int RunSweep(const SweepOptions& options) {
    const SweepContent content = ReadContent();
    if (!content.fault.empty()) {
        std::fprintf(stderr, "sweep: %s\n", content.fault.c_str());
        return 2;
    }
    const int count = int(content.levelScenes.size());
    const std::string held = count == 0   ? "none"
                             : count == 1 ? "level 0"
                                          : "levels 0-" + std::to_string(count - 1);
    std::vector<int> levels;
    if (options.levels.empty()) {
        for (int level = 0; level < count; ++level)
            levels.push_back(level);
    } else {
        levels = ParseLevelList(options.levels).value_or(std::vector<int>{});
    }
    // Levels index levelScenes in PlayAll and SummarizeSweep without another check, so a number
    // past the end has to stop here.
    for (const int level : levels) {
        if (level >= count) {
            std::fprintf(stderr, "--levels: level %d is not in the build list, which holds %s\n",
                         level, held.c_str());
            return static_cast<int>(CLI::ExitCodes::ValidationError);
        }
    }
    if (levels.empty()) {
        std::fprintf(stderr, "sweep: the build list holds no level\n");
        return 2;
    }
    // hardware_concurrency may give 0 when it cannot tell, which counts as one core. 16 cores give
    // 8 jobs; a number asked for is not capped.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int jobs = options.jobs > 0 ? options.jobs : int(std::min(cores, 8u));

    std::vector<SweepRun> plan;
    for (const int level : levels) {
        const std::vector<SweepRun> runs =
            PlanLevel(level, options.runs, options.seed, int(content.vehicles.size()));
        plan.insert(plan.end(), runs.begin(), runs.end());
    }
    std::string fault;
    const std::vector<RunOutcome> outcomes = PlayAll(plan, options, jobs, content, fault);
    if (!fault.empty()) {
        std::fprintf(stderr, "sweep: %s\n", fault.c_str());
        return 2;
    }
    const nlohmann::json summary =
        SummarizeSweep(outcomes, levels, content.levelScenes, content.vehicles, options);
    // dump() without an indent writes no line breaks, so the JSON stays on one line, after the
    // table.
    std::printf("%s%s\n", FormatSweep(summary).c_str(), summary.dump().c_str());
    std::fflush(stdout);
    return SweepClean(summary) ? 0 : 1;
}

}  // namespace app
