/*
 * Runs the game's side of a replay that plays in other processes. Start forks the host and keeps
 * its channel as the snapshot at frame 0; Collect adds the later snapshots as the scout reports
 * them. BeginMove picks the player to go on with, and Go carries each request to it and reads back
 * one state, so position, camera and drawing are those of the last answer. Frame, PlayToward, Seek
 * and Draw all work through Go. End closes the channels and reaps the host, and must run before
 * another host is started.
 */
#include "app/ReplayViewer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/ByteStream.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace app {

namespace rp = replay_processes;

ReplayViewer::ReplayViewer(game::ReplayRecord played) : record(std::move(played)) {}

ReplayViewer::~ReplayViewer() {
    End();
}

// Can be called at any time, also when nothing was started or Start failed halfway.
void ReplayViewer::End() {
    player.Close();
    scout.Close();
    // The host goes last: it ends every process of the replay left.
    for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it) {
        // The host's own entry is frame 0, the lowest key, so walking the map backwards reaches it
        // last.
        it->second.standby.Close();
        it->second.control.Close();
    }
    snapshots.clear();
    if (host > 0) {
        // A host that does not end by itself soon is ended, with its whole group.
        for (int i = 0; i < 400; ++i) {
            // Zero means the host still runs. An error other than an interrupted call means there
            // is no such child left to wait for. The 400 tries of 5 ms give it about two seconds.
            const pid_t done = ::waitpid(host, nullptr, WNOHANG);
            if (done == host || (done < 0 && errno != EINTR)) {
                host = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (host > 0) {
            ::kill(-host, SIGKILL);
            ::kill(host, SIGKILL);
            // A killed child stays a zombie until it is waited for, and a signal may interrupt the
            // wait.
            while (::waitpid(host, nullptr, 0) < 0 && errno == EINTR) {
            }
            host = -1;
        }
    }
    scouted = false;
    draws.Forget();
}

bool ReplayViewer::Start(std::string& fault) {
    End();
    state = {};
    engine::MessageChannel here, there;
    if (!engine::MessageChannel::Pair(here, there)) {
        fault = "no channel to its process";
        return false;
    }
    // Read before the fork, so that the serial covers just the textures both processes have.
    const std::uint64_t shared = engine::Texture::LastSerial();
    const pid_t pid = ::fork();
    if (pid < 0) {
        fault = "no process to play it in";
        return false;
    }
    if (pid == 0) {
        // Each process closes the end it does not use: a copy left open would keep the other side
        // from seeing the channel close.
        here.Close();
        rp::RunHost(record, std::move(there), shared);
    }
    there.Close();
    // The host leads a process group of its own, which lets End signal the whole group without
    // reaching the game.
    host = pid;
    ::setpgid(pid, pid);
    std::uint32_t kind = 0;
    std::string body;
    int scoutFd = -1;
    if (!here.Receive(kind, body, &scoutFd)) {
        fault = "its process ended as it began";
        End();
        return false;
    }
    if (kind != rp::ready) {
        fault = kind == rp::failed ? body : "its process answered out of turn";
        // No MessageChannel owns this descriptor yet, so it has to be closed by hand.
        if (scoutFd >= 0) ::close(scoutFd);
        End();
        return false;
    }
    scout = engine::MessageChannel(scoutFd);
    folder = body;
    // An entry at frame 0 gives every later frame a snapshot at or before it.
    snapshots[0L].control = std::move(here);
    framesDrawn = 0;
    moveFrom = 0;
    lastMovePlayed = 0;
    // Moving to 0 takes the host's first player and fetches the first state, so a started viewer
    // has a position to report.
    return BeginMove(0, fault);
}

// Without `wait` it takes only the messages already there; with it, it blocks until the scout is
// through or its channel fails.
void ReplayViewer::Collect(bool wait) {
    while (scout.IsOpen() && scout.Waiting(wait ? -1 : 0)) {
        std::uint32_t kind = 0;
        std::string body;
        int fd = -1;
        if (!scout.Receive(kind, body, &fd)) {
            scout.Close();
            break;
        }
        engine::MessageChannel channel(fd);
        if (kind == rp::snapshot) {
            engine::ByteReader in(body);
            std::int64_t frame = 0;
            if (in.Get(frame) && channel.IsOpen()) {
                snapshots[static_cast<long>(frame)].control = std::move(channel);
            }
        } else if (kind == rp::scouted) {
            scouted = true;
            scout.Close();
        }
    }
}

void ReplayViewer::WaitForScout() {
    Collect(true);
}

bool ReplayViewer::BeginMove(long frame, std::string& fault) {
    Collect(false);
    for (;;) {
        // With snapshots at 0, 180 and 360, a move to 300 finds 360 here and steps back to 180.
        auto it = snapshots.upper_bound(frame);
        if (it == snapshots.begin()) {
            fault = "its process has ended";
            return false;
        }
        --it;
        // Playing on from here is as near as the snapshot.
        if (player.IsOpen() && state.position <= frame && state.position >= it->first) {
            // With that snapshot at 180, a player at 250 goes on to 300; one at 100 has further to
            // play, and one at 310 cannot go back.
            moveFrom = state.position;
            return true;
        }
        // The snapshot's player, waiting there (the first one comes as the snapshot begins).
        Snapshot& snapshot = it->second;
        // Blocks until the snapshot's next player reports. Other messages are passed over, and a
        // closed channel ends the wait.
        while (!snapshot.standby.IsOpen()) {
            std::uint32_t kind = 0;
            std::string body;
            int fd = -1;
            if (!snapshot.control.Receive(kind, body, &fd)) break;
            engine::MessageChannel channel(fd);
            if (kind == rp::standby) snapshot.standby = std::move(channel);
        }
        if (!snapshot.standby.IsOpen()) {
            // That snapshot is gone: the one before it serves.
            snapshots.erase(it);
            continue;
        }
        // A player only goes forward, so each one serves a single start and the snapshot is asked
        // for a replacement at once.
        engine::MessageChannel mine = std::move(snapshot.standby);
        // The next one, split off while this one plays.
        snapshot.control.Send(rp::standby, {});
        player = std::move(mine);
        draws.Forget();
        moveFrom = it->first;
        // The player tells its state at the snapshot's moment.
        return Go(it->first, nullptr, fault);
    }
}

// One request, one answer: the call waits for the state, so the two sides stay in step. `until`
// replaces the frame in `draw`.
bool ReplayViewer::Go(long until, const rp::Go* draw, std::string& fault) {
    rp::Go request;
    if (draw != nullptr) request = *draw;
    request.until = until;
    engine::ByteWriter out;
    out.Put(request);
    std::uint32_t kind = 0;
    std::string body;
    if (!player.Send(rp::go, out.Bytes()) || !player.Receive(kind, body) || kind != rp::state) {
        // With the player closed, Frame does nothing and the next BeginMove takes a fresh one from
        // a snapshot.
        player.Close();
        fault = "its process has ended";
        return false;
    }
    engine::ByteReader in(body);
    rp::State told;
    std::string errors;
    if (!in.Get(told) || !in.GetString(errors) || !in.GetString(drawn)) {
        fault = "its process answered in pieces";
        return false;
    }
    // Taken over only when the whole answer was read, so a broken one leaves the old position
    // standing.
    state = told;
    // What went wrong over there goes into the game's log.
    std::size_t at = 0;
    while (at < errors.size()) {
        // A last line without a newline runs to the end of the text, since `find` then gives a
        // value larger than any size.
        const std::size_t end = std::min(errors.find('\n', at), errors.size());
        engine::Log::Errorf("{}", errors.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

void ReplayViewer::Frame() {
    if (paused || !player.IsOpen()) return;
    const Speed s = speeds[static_cast<std::size_t>(speed)];
    // Slow speeds wait several drawn frames per step: with `every` 4 and `frames` 1, three calls
    // pass and the fourth plays one frame.
    if (++framesDrawn < s.every) return;
    framesDrawn = 0;
    if (AtEnd()) return;
    std::string fault;
    if (!Go(std::min(Length(), Position() + s.frames), nullptr, fault)) {
        engine::Log::Errorf("The replay cannot go on: {}", fault);
    }
}

void ReplayViewer::SetSpeed(int index) {
    speed = std::clamp(index, 0, static_cast<int>(speeds.size()) - 1);
    framesDrawn = 0;
}

bool ReplayViewer::PlayToward(long frame, long most, std::string& fault) {
    frame = std::clamp(frame, 0L, Length());
    if (frame <= Position()) return true;
    // From 100 toward 300 with `most` 90 it plays to 190. At least one frame is asked for, so a
    // loop around this call cannot stall.
    if (!Go(std::min(frame, Position() + std::max(1L, most)), nullptr, fault)) return false;
    lastMovePlayed = Position() - moveFrom;
    framesDrawn = 0;
    return true;
}

// Blocks until the frame is reached, unlike the screen's seek, which spreads PlayToward over drawn
// frames.
bool ReplayViewer::Seek(long frame, std::string& fault, Progress progress, void* context) {
    frame = std::clamp(frame, 0L, Length());
    if (!BeginMove(frame, fault)) return false;
    // Played in stretches, so that whoever waits hears how far it is.
    constexpr long stretch = 60;
    while (Position() < frame) {
        if (!PlayToward(frame, stretch, fault)) return false;
        if (progress != nullptr) progress(Position() - moveFrom, frame - moveFrom, context);
    }
    lastMovePlayed = Position() - moveFrom;
    framesDrawn = 0;
    return true;
}

bool ReplayViewer::Draw(engine::RenderDevice& into, const std::optional<View>& view,
                        std::string& fault) {
    if (!player.IsOpen()) {
        fault = "its process has ended";
        return false;
    }
    rp::Go request;
    request.draw = 1;
    request.follow = view ? 0 : 1;
    if (view) {
        request.position = view->position;
        request.size = view->size;
    }
    request.width = into.Width();
    request.height = into.Height();
    // Asking for the frame it already stands at makes the player draw without playing on.
    if (!Go(Position(), &request, fault)) return false;
    if (!draws.Play(drawn, into)) engine::Log::Errorf("The replay's world came in pieces");
    return true;
}

std::optional<ReplayViewer::View> ReplayViewer::CameraView() const {
    if (state.hasCamera == 0) return std::nullopt;
    return View{state.cameraPosition, state.cameraSize};
}

}  // namespace app
