#include "app/ReplayProcesses.h"

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/ReplayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/ByteStream.h"
#include "engine/io/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRecording.h"
#include "engine/render/Renderer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanPlayer.h"

namespace app::replay_processes {

namespace {

using Clock = std::chrono::steady_clock;

// A snapshot is left once the scout has spent this long playing since the last one (and played
// at least a few frames), or after `framesBetweenSnapshots` at most: reaching a moment then plays
// at most that much. A run keeps at most `mostSnapshots`.
constexpr double snapshotSeconds = 0.010;
constexpr long fewestFrames = 6;
constexpr int mostSnapshots = 300;

// The camera a level's world is drawn through: the first enabled one by depth.
engine::Camera* MainCamera(engine::Engine& engine) {
    engine::Camera* best = nullptr;
    const engine::Renderer* renderer = engine.FindSystem<engine::Renderer>();
    if (renderer == nullptr) return nullptr;
    for (engine::Camera* c : renderer->Cameras()) {
        if (best == nullptr || c->depth < best->depth) best = c;
    }
    return best;
}

State StateOf(ReplayPlayback& playback) {
    engine::Engine& engine = playback.GetEngine();
    const game::ReplayRecorder& checker = playback.Checker();
    State s;
    s.position = playback.Frame();
    s.stepsChecked = checker.StepsChecked();
    s.divergedAt = checker.DivergedAt();
    s.checksum = checker.LastChecksum();
    if (engine::Camera* camera = MainCamera(engine)) {
        s.hasCamera = 1;
        s.cameraPosition = camera->GetTransform().Position();
        s.cameraSize = camera->orthographicSize;
    }
    const game::IStickmanLevel* level = game::IStickmanLevel::Get();
    for (const auto* rider : engine.FindObjectsOfType<game::StickmanPlayer>()) {
        if (level != nullptr && level->IsLevelPlayer(*rider)) {
            s.riderFractures = static_cast<std::int32_t>(rider->Fractures().size());
        }
    }
    return s;
}

// The world through the level's camera, or through the free view the game asks for (only while
// it is drawn: the level's camera goes on as the run moved it).
void DrawWorld(ReplayPlayback& playback, const Go& go, engine::DrawRecorder& into) {
    engine::Engine& engine = playback.GetEngine();
    engine::Renderer& renderer = engine.GetSystem<engine::Renderer>();
    into.Begin(go.width, go.height);
    engine::Camera* camera = go.follow != 0 ? nullptr : MainCamera(engine);
    if (camera == nullptr) {
        renderer.DrawWorld(into);
        return;
    }
    engine::Transform& t = camera->GetTransform();
    const engine::Vector3 position = t.Position();
    const float size = camera->orthographicSize;
    t.SetPosition(go.position);
    camera->orthographicSize = go.size;
    renderer.DrawWorld(into);
    t.SetPosition(position);
    camera->orthographicSize = size;
}

// Runs f in a child process, which ends when f returns; the parent goes on.
template <class F>
bool Split(F&& f) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        try {
            f();
        } catch (...) {
            ::_exit(70);
        }
        ::_exit(0);
    }
    return true;
}

// A player: plays on from the moment it was split off at, as the game asks, until the game
// closes its channel.
void Play(ReplayPlayback& playback, engine::MessageChannel channel, std::uint64_t shared) {
    engine::DrawRecorder recorder(shared);
    engine::LogCapture log;
    std::uint32_t kind = 0;
    std::string body;
    engine::ByteWriter out;
    while (channel.Receive(kind, body)) {
        if (kind != go) continue;
        engine::ByteReader in(body);
        Go request;
        if (!in.Get(request)) return;
        while (!playback.Done() && playback.Frame() < request.until)
            playback.Step();
        out.Clear();
        out.Put(StateOf(playback));
        // What went wrong in this process, for the game's log.
        std::string errors;
        for (const engine::LogEntry& e : log.Entries()) {
            if (e.level != engine::LogLevel::error) continue;
            if (!errors.empty()) errors += '\n';
            errors += e.text;
        }
        log.Clear();
        out.PutString(errors);
        if (request.draw != 0) {
            DrawWorld(playback, request, recorder);
        } else {
            recorder.Begin(0, 0);
        }
        out.PutString(recorder.Bytes());
        if (!channel.Send(state, out.Bytes())) return;
    }
}

// A snapshot: waits, keeping a player split off from its moment in advance (a process takes
// about as long to split off as a second of the run takes to play, and a move should not wait
// for that). The player's channel goes to the game, which plays on it directly when it moves
// here, and then asks for the next one.
void Hold(ReplayPlayback& playback, engine::MessageChannel& control, std::uint64_t shared) {
    std::uint32_t kind = standby;
    std::string body;
    do {
        if (kind != standby) continue;
        engine::MessageChannel here, there;
        if (!engine::MessageChannel::Pair(here, there)) return;
        const bool split = Split([&] {
            control.Close();
            here.Close();
            Play(playback, std::move(there), shared);
        });
        there.Close();
        if (!split || !control.Send(standby, {}, here.Fd())) return;
    } while (control.Receive(kind, body));
}

// Plays the run through, leaving snapshots behind, then waits for the game to close its channel.
void Scout(ReplayPlayback& playback, engine::MessageChannel channel, std::uint64_t shared) {
    Clock::time_point since = Clock::now();
    long frames = 0;
    int snapshots = 0;
    while (!playback.Done()) {
        playback.Step();
        ++frames;
        const double spent = std::chrono::duration<double>(Clock::now() - since).count();
        const bool due = (spent >= snapshotSeconds && frames >= fewestFrames) ||
                         frames >= framesBetweenSnapshots;
        if (!due || playback.Done() || snapshots >= mostSnapshots) continue;
        engine::MessageChannel here, there;
        if (!engine::MessageChannel::Pair(here, there)) break;
        const bool split = Split([&] {
            channel.Close();
            here.Close();
            Hold(playback, there, shared);
        });
        there.Close();
        if (!split) break;
        engine::ByteWriter out;
        out.Put(static_cast<std::int64_t>(playback.Frame()));
        if (!channel.Send(snapshot, out.Bytes(), here.Fd())) return;
        ++snapshots;
        frames = 0;
        since = Clock::now();
    }
    channel.Send(scouted, {});
    std::uint32_t kind = 0;
    std::string body;
    while (channel.Receive(kind, body)) {
    }
}

}  // namespace

void RunHost(const game::ReplayRecord& record, engine::MessageChannel control,
             std::uint64_t sharedTextures) {
    try {
        // Ends with the game; every process below it is in its group and, once orphaned, its
        // child, so that it can end them all and leave no process behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        ::signal(SIGCHLD, SIG_IGN);
        ::signal(SIGPIPE, SIG_IGN);
        // The window's library asks the game to quit on a termination signal; these processes
        // simply end.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        // Memory the game has let go of is given back first: every process split off below
        // costs time in proportion to the memory it shares.
        ::malloc_trim(0);
        ReplayPlayback playback(record);
        std::string fault;
        if (!playback.Start(fault, true)) {
            control.Send(failed, fault);
            ::_exit(0);
        }
        const std::string folder = engine::DataFolder::Path();
        engine::MessageChannel scoutHere, scoutThere;
        bool scouting = engine::MessageChannel::Pair(scoutHere, scoutThere);
        if (scouting) {
            scouting = Split([&] {
                control.Close();
                scoutHere.Close();
                Scout(playback, std::move(scoutThere), sharedTextures);
            });
            scoutThere.Close();
        }
        control.Send(ready, folder, scouting ? scoutHere.Fd() : -1);
        scoutHere.Close();
        // The run's first moment is the host's own to keep.
        Hold(playback, control, sharedTextures);
        // The game is done with the replay: every process of it goes, then its folder.
        ::signal(SIGTERM, SIG_IGN);
        ::kill(0, SIGTERM);
        while (::wait(nullptr) > 0 || errno == EINTR) {
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    } catch (...) {
        ::_exit(70);
    }
    ::_exit(0);
}

}  // namespace app::replay_processes
