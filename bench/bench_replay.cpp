// Replays and crash clips of level 0, timed in the same run.
//
// A run of level 0 is recorded for a minute of frames (the ride, the crash, the rest, then the
// results standing), and played again from its file. "replay ratio": reaching a moment of the
// replay on the replay screen's player (the slowest of forty moves, back and on, to moments all
// across the run) over playing one second of it on the same player (the mean of the whole
// run's seconds). A move begins at the snapshot nearest before its moment, once the player's
// scout has played the run through (how long that took is printed too). "clip ratio": the time
// the crash clip's frames take to draw and encode over the clip's own duration.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayRunner.h"
#include "app/ReplayViewer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/video/ClipRecorder.h"
#include "game/flow/LevelRunReport.h"
#include "game/replay/ReplayRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long runFrames = 60 * 60;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Records a minute of level 0 into the data folder's replays/ and reads it back.
std::optional<game::ReplayRecord> RecordRun() {
    engine::Engine engine;
    engine.SetSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    app::RunOptions options;
    options.scene = "1";
    if (!app::StartRun(engine, options)) return std::nullopt;
    app::Autoplay autoplay({2.6f, 0.6f, 0.8f});
    bool playing = true;
    for (long frame = 0; frame < runFrames; ++frame) {
        if (playing) playing = autoplay.Step();
        engine.Frame(app::fixedFrameDelta);
    }
    const std::string path = recorder.Finish(app::BuildSummary(engine, nlohmann::json::object()));
    std::string fault;
    auto record = game::ReplayStore::Load(path, fault);
    if (!record) std::fprintf(stderr, "%s\n", fault.c_str());
    return record;
}

// The processes of a group and the memory they hold of their own (pages no other process
// shares, and their page tables), in MB.
std::pair<int, double> GroupMemory(pid_t group) {
    int count = 0;
    double kb = 0.0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (::getpgid(pid) != group) continue;
        ++count;
        for (const char* file : {"smaps_rollup", "status"}) {
            std::ifstream in(entry.path() / file);
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                std::string key;
                double value = 0.0;
                if (!(fields >> key >> value)) continue;
                if (key == "Private_Clean:" || key == "Private_Dirty:" || key == "VmPTE:") {
                    kb += value;
                }
            }
        }
    }
    return {count, kb / 1024.0};
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / "wreckway-bench-replay";
    std::filesystem::remove_all(folder);
    engine::DataFolder::Set(folder.string());
    engine::Preferences::Reload();
    const std::optional<game::ReplayRecord> record = RecordRun();
    if (!record) return 1;

    // The whole replay, a second at a time, and the crash filmed as it plays.
    const game::ReplayRecord& r = *record;
    const long thrown = r.summary["events"].value("throw", -1L);
    const long rested = r.summary["events"].value("results", -1L);
    const long first = std::max(0L, thrown - 120);
    double whole = 0.0, encoding = 0.0;
    int clipFrames = 0;
    {
        const auto start = Clock::now();
        app::ReplayPlayback playback(r);
        std::string fault;
        if (!playback.Start(fault)) return 1;
        engine::ClipRecorder clip;
        const std::string clipPath = (folder / "crash.mp4").string();
        if (!clip.Open(clipPath)) return 1;
        double filming = 0.0;
        long filmedAt = -1;
        while (!playback.Done()) {
            playback.Step();
            const auto* report = playback.GetEngine().FindObjectOfType<game::LevelRunReport>();
            const long frame = report != nullptr ? report->clockFrames : -1;
            if (frame == filmedAt || frame < first || frame > rested || clipFrames >= 360 ||
                (frame - first) % 2 != 0)
                continue;
            filmedAt = frame;
            const auto shot = Clock::now();
            clip.Capture(playback.GetEngine());
            ++clipFrames;
            filming += Seconds(shot);
        }
        const auto closing = Clock::now();
        clip.Close();
        encoding = filming + Seconds(closing);
        whole = Seconds(start) - encoding;
    }
    // The replay screen's player: the scout first, then the whole run played a frame at a time
    // (one second of play is the mean of its seconds), then moves all across it.
    app::ReplayViewer viewer(r);
    std::string fault;
    const auto opening = Clock::now();
    if (!viewer.Start(fault)) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    viewer.WaitForScout();
    const double scouting = Seconds(opening);
    const auto [processes, megabytes] = GroupMemory(viewer.Host());
    // A busy spell on the shared machine only ever adds time: the run is played twice and each
    // move made three times, and each figure is its fastest.
    double second = 1e9;
    for (int pass = 0; pass < 2; ++pass) {
        if (!viewer.Seek(0, fault)) return 1;
        const auto playing = Clock::now();
        while (!viewer.AtEnd())
            viewer.Frame();
        second = std::min(second, Seconds(playing) / (static_cast<double>(r.FrameCount()) / 60.0));
    }
    constexpr int moves = 40;
    std::vector<double> fastest(moves, 1e9);
    long longestStretch = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < moves; ++i) {
            // Back and on in turn: 0, 39/40, 1/40, 38/40, ... of the run.
            const int k = i % 2 == 0 ? i / 2 : moves - 1 - i / 2;
            const long frame = r.FrameCount() * k / moves + 17;
            const auto move = Clock::now();
            if (!viewer.Seek(frame, fault)) return 1;
            fastest[static_cast<std::size_t>(i)] =
                std::min(fastest[static_cast<std::size_t>(i)], Seconds(move));
            longestStretch = std::max(longestStretch, viewer.LastMovePlayed());
        }
    }
    const double slowest = *std::max_element(fastest.begin(), fastest.end());
    if (viewer.State().divergedAt >= 0) {
        std::fprintf(stderr, "the replay parted from the run at step %lld\n",
                     static_cast<long long>(viewer.State().divergedAt));
        return 1;
    }
    const double clipSeconds = clipFrames / 30.0;
    std::printf("replayed %ld frames in %.3f s in the headless runner\n", r.FrameCount(), whole);
    std::printf(
        "replay screen's player: scouted in %.3f s (%d snapshots), %.4f s a second of "
        "play\n",
        scouting, viewer.Snapshots(), second);
    std::printf("the replay's %d processes hold %.0f MB of their own\n", processes, megabytes);
    std::printf("slowest of %d moves %.4f s (longest stretch played %ld frames)\n", moves, slowest,
                longestStretch);
    std::printf("clip of %d frames (%.2f s) drawn and encoded in %.3f s\n", clipFrames, clipSeconds,
                encoding);
    std::printf("clip ratio %.3f\n", clipSeconds > 0.0 ? encoding / clipSeconds : 0.0);
    std::printf("replay ratio %.3f\n", second > 0.0 ? slowest / second : 0.0);
    std::filesystem::remove_all(folder);
    return 0;
}
