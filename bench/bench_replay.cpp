// Replays and crash clips of level 0, timed in the same run.
//
// A run of level 0 is recorded for a minute of frames (the ride, the crash, the rest, then the
// results standing), and played again from its file. "replay ratio": reaching any moment of the
// replay (the slowest of a few seeks across the run) over playing one second of it (the mean of
// the whole replay's seconds). A seek re-simulates from the run's start, so this ratio grows with
// the moment sought. "clip ratio": the time the crash clip's frames take to draw and encode over
// the clip's own duration.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayRunner.h"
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

// Seconds to reach a frame of the replay from its start.
double Seek(const game::ReplayRecord& record, long frame) {
    const auto start = Clock::now();
    app::ReplayPlayback playback(record);
    std::string fault;
    if (!playback.Start(fault)) return 0.0;
    while (!playback.Done() && playback.Frame() < frame)
        playback.Step();
    return Seconds(start);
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
    const double second = whole / (static_cast<double>(r.FrameCount()) / 60.0);
    double slowest = 0.0;
    for (const long frame : {r.FrameCount() / 4, r.FrameCount() / 2, r.FrameCount() - 1})
        slowest = std::max(slowest, Seek(r, frame));
    const double clipSeconds = clipFrames / 30.0;
    std::printf("replayed %ld frames in %.3f s: %.4f s a second of play\n", r.FrameCount(), whole,
                second);
    std::printf("slowest seek %.3f s\n", slowest);
    std::printf("clip of %d frames (%.2f s) drawn and encoded in %.3f s\n", clipFrames, clipSeconds,
                encoding);
    std::printf("clip ratio %.3f\n", clipSeconds > 0.0 ? encoding / clipSeconds : 0.0);
    std::printf("replay ratio %.3f\n", second > 0.0 ? slowest / second : 0.0);
    std::filesystem::remove_all(folder);
    return 0;
}
