#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/InputEvent.h"

namespace game {

// The game's version, written into every replay. A replay plays the same only on the build that
// recorded it: raise this whenever the simulation or the content of the levels changes.
inline constexpr std::string_view gameVersion = "1.2";

// Who built this executable and for which processor ("gcc 12.2.0", "x86_64"): floating-point
// results differ between compilers and processors, so a replay is played only where both match.
std::string BuildCompiler();
std::string BuildArchitecture();

// An input event as it reached the game: at the start of `frame`, before fixed step `step`.
struct RecordedInput {
    long frame = 0;
    long step = 0;
    engine::InputEvent event;
};

// Frames in a row that had the same real delta (a run at a fixed delta is one entry).
struct FrameSpan {
    long count = 0;
    float delta = 0.0f;
};

// One run of a level as it was played, enough to play it again the same: what the level started
// from (saved values, the random generator, the clock), every frame's delta and every input
// event, the checksum of the world after every fixed step, and the summary of the run.
struct ReplayRecord {
    std::string game{gameVersion};
    std::string compiler = BuildCompiler();
    std::string architecture = BuildArchitecture();

    int buildIndex = -1;  // the level's scene (level N is scene N + 1)
    std::string sceneName;
    int compositionId = 0;
    std::map<std::string, int> outfit;  // item worn per outfit unit
    float rampHeight = 0.0f;            // as the run began
    // The ramp slider was moved before the first frame (to rampHeight), even to the height saved:
    // the ramp is then raised before the level starts rather than by its start, which is not the
    // same run.
    bool rampMoved = false;
    std::uint64_t seed = 0;
    int language = 0;  // engine::SystemLanguage the interface spoke

    engine::RandomGenerator::State random;
    struct Clock {
        long frameCount = 0;
        double gameTime = 0.0, realTime = 0.0, playTime = 0.0, fixedTime = 0.0;
        double accumulator = 0.0;
        float timeScale = 1.0f;
    } clock;
    std::map<std::string, int, std::less<>> prefInts;
    std::map<std::string, float, std::less<>> prefFloats;

    std::vector<FrameSpan> frames;
    std::vector<RecordedInput> inputs;
    std::vector<std::uint32_t> checksums;  // one per fixed step
    nlohmann::json summary = nlohmann::json::object();

    long FrameCount() const;
    float FrameDelta(long frame) const;  // frame counted from 0 within the run
    void AddFrame(float delta);
};

// The file: JSON, versioned, with who built the game that recorded it.
std::string FormatReplay(const ReplayRecord& record);
// A replay read from text; none (with fault saying what is wrong, naming the field) when the
// text is not a replay, is damaged, or was recorded by another version, compiler or processor.
std::optional<ReplayRecord> ParseReplay(std::string_view text, std::string& fault);

// The replays kept in the data folder's replays/: one file per run, the newest ten.
class ReplayStore {
public:
    static constexpr int kept = 10;
    static std::string Folder();
    // Writes the run under the next free number and drops the oldest beyond the ten; the path
    // written, or empty (logged) when it could not be written.
    static std::string Save(const ReplayRecord& record);
    // The kept replays, oldest first.
    static std::vector<std::string> List();
    // A replay file; none with the fault ("FILE: ...") when it cannot be played.
    static std::optional<ReplayRecord> Load(const std::string& path, std::string& fault);
};

}  // namespace game
