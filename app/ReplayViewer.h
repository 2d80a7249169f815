#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ReplayRunner.h"
#include "game/replay/ReplayFile.h"

namespace app {

// The replay screen's player: a recorded run played again in an engine of its own at one of the
// screen's speeds, paused, or taken to any moment of it. A speed only changes how many recorded
// frames are played per drawn frame (a quarter speed plays one every fourth drawn frame), never
// the recorded frames themselves, so every fixed step still gives its recorded checksum. The run
// cannot be copied at a moment (the level's routines and the physics world hold no snapshot), so
// a moment behind the one shown is reached by playing the run again from its start.
class ReplayViewer {
public:
    // Recorded frames per drawn frame, slowest first: 1/16, 1/8, 1/4, 1/2, 1, 2 and 4.
    struct Speed {
        int frames;  // recorded frames played...
        int every;   // ...every this many drawn frames
    };
    static constexpr std::array<Speed, 7> speeds{
        {{1, 16}, {1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}, {4, 1}}};
    static constexpr int normalSpeed = 4;

    explicit ReplayViewer(game::ReplayRecord record);

    // False, with why, when the run cannot be set up again in this game.
    bool Start(std::string& fault);
    // One drawn frame: plays the recorded frames the speed gives it, none while paused.
    void Frame();

    void SetPaused(bool value) { paused = value; }
    bool Paused() const { return paused; }
    // An index into speeds; one outside them is clamped to the nearest.
    void SetSpeed(int index);
    int SpeedIndex() const { return speed; }

    // Takes the replay to the recorded frame (clamped to the run), played without drawing:
    // forwards by playing on, backwards by playing the run again from its start. `progress`, when
    // given, hears the frames played so far of those the move needs. False, with why, when the
    // run cannot be set up again.
    using Progress = void (*)(long done, long total, void* context);
    bool Seek(long frame, std::string& fault, Progress progress = nullptr, void* context = nullptr);

    long Position() const { return playback ? playback->Frame() : 0; }
    long Length() const { return record.FrameCount(); }
    bool AtEnd() const { return Position() >= Length(); }
    ReplayPlayback& Playback() { return *playback; }

private:
    game::ReplayRecord record;  // kept whole, to play the run again from its start
    std::unique_ptr<ReplayPlayback> playback;
    int speed = normalSpeed;
    bool paused = false;
    long drawn = 0;  // drawn frames since the speed last played a recorded one
};

}  // namespace app
