#pragma once

#include <sys/types.h>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "app/ReplayProcesses.h"
#include "engine/platform/MessageChannel.h"
#include "engine/render/DrawRecording.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class RenderDevice;
}

namespace app {

// The replay screen's player: a recorded run played again at one of the screen's speeds, paused,
// or taken to any moment of it. The run plays in processes of its own (ReplayProcesses.h): a
// moment is reached from the snapshot nearest before it, so a move anywhere plays at most a
// short stretch of the run once the scout has passed there. A speed only changes how many
// recorded frames are played per drawn frame (a quarter speed plays one every fourth drawn
// frame), never the recorded frames themselves, so every fixed step still gives its recorded
// checksum.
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

    // The world's view: where the camera stands and its orthographic size.
    struct View {
        engine::Vector3 position{0.0f};
        float size = 5.0f;
    };

    explicit ReplayViewer(game::ReplayRecord record);
    // Ends the replay's processes.
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // False, with why, when the run cannot be set up again in this game.
    bool Start(std::string& fault);
    // One drawn frame: plays the recorded frames the speed gives it, none while paused.
    void Frame();

    void SetPaused(bool value) { paused = value; }
    bool Paused() const { return paused; }
    // An index into speeds; one outside them is clamped to the nearest.
    void SetSpeed(int index);
    int SpeedIndex() const { return speed; }

    // Takes the replay to the recorded frame (clamped to the run), played without drawing, from
    // where it stands or from the snapshot nearest before the frame, whichever is nearer.
    // `progress`, when given, hears the frames played so far of those the move needs. False,
    // with why, when the replay cannot go on.
    using Progress = void (*)(long done, long total, void* context);
    bool Seek(long frame, std::string& fault, Progress progress = nullptr, void* context = nullptr);
    // A move in steps: BeginMove stands the replay where a move to the frame best begins (where
    // it stands, or the snapshot nearest before the frame), then each PlayToward plays at most
    // `most` frames on toward it. MoveFrom is where the move began, for its progress.
    bool BeginMove(long frame, std::string& fault);
    bool PlayToward(long frame, long most, std::string& fault);
    long MoveFrom() const { return moveFrom; }

    // The world as it stands now into the device: through the level's camera, or through the
    // view given. False, with why, when the replay cannot go on.
    bool Draw(engine::RenderDevice& into, const std::optional<View>& view, std::string& fault);

    long Position() const { return state.position; }
    long Length() const { return record.FrameCount(); }
    bool AtEnd() const { return Position() >= Length(); }
    // The replay as it last told: its steps checked, checksum, camera and rider.
    const replay_processes::State& State() const { return state; }
    std::optional<View> CameraView() const;
    const game::ReplayRecord& Record() const { return record; }
    // The replay's own data folder (it never plays in the player's).
    const std::string& DataFolder() const { return folder; }

    // Snapshots left so far; Scouted once the scout has played the run through.
    int Snapshots() const { return static_cast<int>(snapshots.size()); }
    bool Scouted() const { return scouted; }
    // Waits for the scout (tests and benchmarks, to measure moves once every snapshot is there).
    void WaitForScout();
    // The replay's first process; every other is in its process group.
    pid_t Host() const { return host; }
    // Frames the last move played from where it began.
    long LastMovePlayed() const { return lastMovePlayed; }

private:
    bool Go(long until, const replay_processes::Go* draw, std::string& fault);
    // Takes what the scout has left so far (waiting for it to finish with `wait`).
    void Collect(bool wait);
    void End();

    game::ReplayRecord record;
    pid_t host = -1;
    engine::MessageChannel scout;
    engine::MessageChannel player;
    // A snapshot's channel, and the player it keeps waiting at its moment (once it has come).
    struct Snapshot {
        engine::MessageChannel control;
        engine::MessageChannel standby;
    };
    std::map<long, Snapshot> snapshots;  // by frame; frame 0 is the host
    bool scouted = false;
    std::string folder;
    replay_processes::State state;
    engine::DrawPlayer draws;
    std::string drawn;  // the last drawn world, as recorded
    int speed = normalSpeed;
    bool paused = false;
    long framesDrawn = 0;  // drawn frames since the speed last played a recorded one
    long moveFrom = 0;
    long lastMovePlayed = 0;
};

}  // namespace app
