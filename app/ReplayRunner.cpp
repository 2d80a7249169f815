#include "app/ReplayRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/Autoplay.h"
#include "app/HeadlessRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesFile.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/video/ClipRecorder.h"
#include "game/flow/LevelRunReport.h"
#include "game/replay/ReplayRecorder.h"
#include "game/services/PrefKeys.h"

namespace app {

// A data folder of the replay's own, made from the saved values the run began with, and removed
// when the replay ends: a replay never changes the player's balance or purchases. The game the
// replay is watched in gets its own folder and saved values back when the replay goes.
class ReplayDataFolder {
public:
    // `saveCallers`: the values of the game the replay is watched in are saved first, to be read
    // back when the replay goes (a replay in a process of its own leaves them alone).
    ReplayDataFolder(const game::ReplayRecord& record, bool saveCallers) {
        if (saveCallers) engine::Preferences::Save();
        previous = engine::DataFolder::Path();
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "wreckway-replay-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        const engine::PreferencesFile::Ints ints(record.prefInts.begin(), record.prefInts.end());
        const engine::PreferencesFile::Floats floats(record.prefFloats.begin(),
                                                     record.prefFloats.end());
        if (!engine::Files::WriteAtomic(path + "/prefs.json",
                                        engine::PreferencesFile::Format(ints, floats))) {
            Remove();
            return;
        }
        engine::DataFolder::Set(path);
        engine::Preferences::Reload();
    }
    ~ReplayDataFolder() { Remove(); }
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;
    bool Ready() const { return !path.empty(); }

private:
    void Remove() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        path.clear();
        engine::DataFolder::Set(previous);
        engine::Preferences::Reload();
    }
    std::string path;
    std::string previous;  // the folder in use before the replay's
};

namespace {

void SetClock(engine::TimeState& t, const game::ReplayRecord::Clock& c) {
    t.frameCount = c.frameCount;
    t.gameTime = c.gameTime;
    t.realTime = c.realTime;
    t.playTime = c.playTime;
    t.fixedTime = c.fixedTime;
    t.accumulator = c.accumulator;
    t.timeScale = c.timeScale;
}

// Which frames of the run the clip films, in the level's own frames (those its clock ran in, as
// the run's summary counts them): from two seconds before the throw to the results, every other
// 60 Hz frame, twelve seconds at most.
class CrashClip {
public:
    static constexpr int framesPerSecond = 30;
    static constexpr int longest = 12 * framesPerSecond;

    CrashClip(const std::string& path, const nlohmann::json& summary) : path(path) {
        const long thrown = Moment(summary, "throw");
        first = thrown >= 0 ? std::max(0L, thrown - 2 * 60) : 0;
        last = Moment(summary, "results");
    }
    // The frame of one of the run's moments in its summary; -1 when it has none.
    static long Moment(const nlohmann::json& summary, const char* name) {
        const auto events = summary.find("events");
        if (events == summary.end() || !events->is_object()) return -1;
        const auto moment = events->find(name);
        return moment != events->end() && moment->is_number_integer() ? moment->get<long>() : -1;
    }
    bool Open() {
        if (recorder.Open(path, 1280, 720, framesPerSecond)) return true;
        engine::Log::Errorf("The clip cannot be made: {}", recorder.Fault());
        failed = true;
        return false;
    }
    // After each frame of the replay.
    void AfterFrame(engine::Engine& engine) {
        const auto* report = engine.FindObjectOfType<game::LevelRunReport>();
        if (failed || report == nullptr || report->clockFrames == filmedAt) return;
        const long frame = report->clockFrames;
        filmedAt = frame;
        if (frame < first || (last >= 0 && frame > last) || recorder.Frames() >= longest) return;
        if ((frame - first) % 2 != 0) return;
        if (!recorder.Capture(engine)) {
            engine::Log::Errorf("The clip cannot be made: {}", recorder.Fault());
            failed = true;
            return;
        }
        // How far it is, for a game that waits on the clip (its bar reads these lines).
        std::fprintf(stderr, "clip frame %d of %ld\n", recorder.Frames(), Expected());
        std::fflush(stderr);
    }
    // The frames the clip will have.
    long Expected() const {
        const long span = last >= 0 ? (last - first) / 2 + 1 : longest;
        return std::min<long>(std::max(span, 1L), longest);
    }
    bool Close() {
        if (failed) return false;
        if (recorder.Close()) return true;
        engine::Log::Errorf("The clip cannot be made: {}", recorder.Fault());
        return false;
    }

private:
    std::string path;
    engine::ClipRecorder recorder;
    long first = 0;
    long last = -1;
    long filmedAt = -1;
    bool failed = false;
};

}  // namespace

ReplayPlayback::ReplayPlayback(game::ReplayRecord played) : record(std::move(played)) {}

ReplayPlayback::~ReplayPlayback() = default;

bool ReplayPlayback::Start(std::string& fault, bool ownProcess) {
    data = std::make_unique<ReplayDataFolder>(record, !ownProcess);
    if (!data->Ready()) {
        fault = "no folder for its saved values";
        return false;
    }
    engine = std::make_unique<engine::Engine>();
    engine->SetSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    engine::SetUrlOpener([](const std::string& url) {
        engine::Log::Infof("Replay: not opening {}", url);
        return true;
    });
    engine::SetSystemLanguageOverride(record.language >
                                              static_cast<int>(engine::SystemLanguage::japanese)
                                          ? engine::SystemLanguage::unknown
                                          : static_cast<engine::SystemLanguage>(record.language));
    if (!engine::SceneLoader::InstallBuildList(*engine)) {
        fault = "the build list cannot be read";
        return false;
    }
    const auto& list = engine->BuildList();
    if (record.buildIndex >= static_cast<int>(list.size()) ||
        list[static_cast<std::size_t>(record.buildIndex)].name != record.sceneName) {
        fault = "its level \"" + record.sceneName + "\" is not in this game";
        return false;
    }
    engine::Random::Shared().SetState(record.random);
    SetClock(engine->GetTime(), record.clock);
    engine->GetSystem<game::ReplayRecorder>().Check(record);
    if (!engine->LoadSceneNow(record.buildIndex)) {
        fault = "its level cannot be loaded";
        return false;
    }
    // A ramp height moved in before the first frame, as the run began with it (a move to the
    // saved height too: it raises the ramp before the level starts, not with it).
    const auto saved = record.prefFloats.find(game::PrefKeys::rampHeight);
    const float savedRamp =
        saved != record.prefFloats.end() ? saved->second : game::PrefKeys::rampHeightDefault;
    if (record.rampMoved || record.rampHeight != savedRamp) MoveRampSlider(record.rampHeight);
    frames = record.FrameCount();
    return true;
}

void ReplayPlayback::Step() {
    if (Done()) return;
    auto& input = engine->GetSystem<engine::InputSystem>();
    for (; nextInput < record.inputs.size() && record.inputs[nextInput].frame == frame; ++nextInput)
        input.Queue(record.inputs[nextInput].event);
    engine->Frame(record.FrameDelta(frame));
    ++frame;
}

const game::ReplayRecorder& ReplayPlayback::Checker() {
    return engine->GetSystem<game::ReplayRecorder>();
}

std::string SaveRunForReplay(engine::Engine& engine) {
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    return recorder.Current() ? recorder.Finish(BuildSummary(engine, nlohmann::json::object()))
                              : recorder.LastSaved();
}

int RunReplay(const std::string& path, const std::string& clipPath) {
    std::string fault;
    std::optional<game::ReplayRecord> record = game::ReplayStore::Load(path, fault);
    if (!record) {
        std::fprintf(stderr, "The replay cannot be played: %s\n", fault.c_str());
        return 2;
    }
    ReplayPlayback playback(std::move(*record));
    if (!playback.Start(fault)) {
        std::fprintf(stderr, "The replay cannot be played: %s: %s\n", path.c_str(), fault.c_str());
        return 2;
    }
    engine::Engine& engine = playback.GetEngine();
    const game::ReplayRecord& recorded = playback.Record();
    std::optional<CrashClip> clip;
    if (!clipPath.empty()) {
        clip.emplace(clipPath, recorded.summary);
        if (!clip->Open()) return 1;
    }
    while (!playback.Done() && !engine.QuitRequested()) {
        playback.Step();
        if (clip) clip->AfterFrame(engine);
    }
    // A clip that cannot be finished is logged as an error, so the replay ends with 1.
    if (clip) clip->Close();
    if (playback.Checker().StepsChecked() != static_cast<long>(recorded.checksums.size())) {
        engine::Log::Errorf("The replay ran {} fixed steps; the recorded run ran {}",
                            playback.Checker().StepsChecked(), recorded.checksums.size());
    }
    const nlohmann::json summary = BuildSummary(engine, nlohmann::json::object());
    const int code = PrintBuiltSummary(summary);
    // Numbers read back from the file may come in another of JSON's number kinds: the two are
    // compared as printed.
    if (nlohmann::json::parse(summary.dump()).dump() != recorded.summary.dump()) {
        std::fprintf(stderr, "The replay's summary differs from the recorded run's\n");
        return code == 0 ? 1 : code;
    }
    return code;
}

}  // namespace app
