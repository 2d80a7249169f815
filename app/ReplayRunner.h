#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "game/replay/ReplayFile.h"

namespace engine {
class Engine;
}
namespace game {
class ReplayRecorder;
}

namespace app {

class ReplayDataFolder;

// A recorded run played again in an engine of its own, frame by frame: the engine starts from
// the saved values (in a data folder of the replay's own), random generator and clock the run
// began with, loads its level, and each step plays one recorded frame with its delta and input
// events while the engine's checker compares every fixed step's checksum with the recorded one.
class ReplayPlayback {
public:
    explicit ReplayPlayback(game::ReplayRecord record);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // False, with why, when the run cannot be set up again in this game. In a process of its
    // own (`ownProcess`) the game's saved values are not saved first: that process never goes
    // back to them.
    bool Start(std::string& fault, bool ownProcess = false);
    bool Done() const { return frame >= frames; }
    void Step();
    long Frame() const { return frame; }  // frames played so far
    engine::Engine& GetEngine() { return *engine; }
    const game::ReplayRecorder& Checker();
    const game::ReplayRecord& Record() const { return record; }

private:
    game::ReplayRecord record;
    std::unique_ptr<ReplayDataFolder> data;
    std::unique_ptr<engine::Engine> engine;
    long frame = 0;
    long frames = 0;
    std::size_t nextInput = 0;
};

// Plays a replay file headless, frame by frame with the recorded deltas and input events, from
// the saved values, random generator and clock the run began with (in a data folder of its own,
// so the replay pays nothing into the player's), and prints the run's summary as the recorded run
// printed it. Every fixed step's checksum is compared with the recorded one; the first step where
// they part is logged. Returns the exit code of a headless run; 2, with the reason on stderr, for
// a file that is not a replay this build can play.
//
// With a clip path, the crash is also filmed into it as the replay plays: an H.264 MP4 at 1280x720
// and 30 frames a second, from two seconds before the throw to the end of the run (when the rider
// has come to rest), at most twelve seconds. A clip that cannot be written ends the replay with 1.
int RunReplay(const std::string& path, const std::string& clipPath = "");

// The file of the game's run to play again: the run still being recorded, saved now with its
// summary, or else the one last saved. Empty when there is none or it could not be written.
std::string SaveRunForReplay(engine::Engine& engine);

}  // namespace app
