#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Types.h"
#include "engine/platform/MessageChannel.h"
#include "game/replay/ReplayFile.h"

namespace app::replay_processes {

// A replay on the replay screen plays in processes of its own, split off the game's. The first
// (the host) loads the run's level and keeps that moment; a scout plays the run through once and
// leaves a snapshot behind wherever it has played a stretch: a process split off at that
// moment, waiting, with a player split off from it in advance. Any moment is reached by playing
// on with the player of the snapshot nearest before it; the snapshot then splits off the next. Each
// process is a whole copy of the replay's world (its bodies, joints, routines, game state and the
// physics engines' caches), so what it plays on is the run as recorded. Every process ends when the
// channel it waits on closes, and the host ends them all when the game closes its channel.

// The most frames between two snapshots (three seconds of the run).
constexpr long framesBetweenSnapshots = 180;

// Messages, by kind.
enum Kind : std::uint32_t {
    ready = 1,     // host → game: the run is loaded (its data folder; the scout's channel)
    failed = 2,    // host → game: the run cannot be set up (why)
    snapshot = 3,  // scout → game: a snapshot at a frame (its channel)
    scouted = 4,   // scout → game: the run played through
    standby = 5,   // snapshot → game: a player waiting at its moment (its channel);
                   // game → snapshot: the last one is playing, split off the next
    go = 6,        // game → player: play on to a frame, then tell the state (and draw)
    state = 7,     // player → game
};

// What the game asks a player for.
struct Go {
    std::int64_t until = 0;   // play on to this frame (it never goes back)
    std::uint8_t draw = 0;    // draw the world after
    std::uint8_t follow = 1;  // through the level's camera; else through the view below
    engine::Vector3 position{0.0f};
    float size = 5.0f;
    std::int32_t width = 1280;
    std::int32_t height = 720;
};

// What a player tells after each Go.
struct State {
    std::int64_t position = 0;  // frames played
    std::int64_t stepsChecked = 0;
    std::int64_t divergedAt = -1;  // the first fixed step off the recorded run; -1: none
    std::uint32_t checksum = 0;    // of the world after the last fixed step
    std::uint8_t hasCamera = 0;
    engine::Vector3 cameraPosition{0.0f};
    float cameraSize = 5.0f;
    std::int32_t riderFractures = 0;  // of the level's rider, so far
};

// Runs in a process just split off the game's and never returns. `sharedTextures`: the textures
// the two processes share are those up to this serial.
[[noreturn]] void RunHost(const game::ReplayRecord& record, engine::MessageChannel control,
                          std::uint64_t sharedTextures);

}  // namespace app::replay_processes
