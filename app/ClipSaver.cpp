/*
 * Films a run into a video by starting a second process of the game, and follows it without
 * holding up the frames. SaveClip saves the replay, starts the copy with its error stream tied to
 * a pipe and sets the state to saving. From then on BeginFrame drains that pipe each frame through
 * ReadProgress and polls the process; once it has exited, Finish closes the pipe and settles the
 * state as saved or failed.
 */
#include "app/ClipSaver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "app/ReplayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/SharedPictures.h"
#include "game/replay/ReplayRecorder.h"

extern char** environ;

namespace app {

ClipSaver::ClipSaver(std::string exe) : executable(std::move(exe)) {
    game::IClipSaver::Register(this);
}

ClipSaver::~ClipSaver() {
    game::IClipSaver::Unregister(this);
    // A clip still being filmed when the game closes is left to finish on its own.
    if (progressPipe >= 0) ::close(progressPipe);
}

// True means only that filming has begun; the outcome shows later in the state. A call while a
// clip is being filmed, or with no run to film, returns false and leaves the state as it was,
// while the later failures set it to failed.
bool ClipSaver::SaveClip() {
    if (state == State::saving) return false;
    engine::Engine& engine = engine::Engine::Current();
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    // The run being played, or else the one last finished (the replay screen shows it).
    if (!recorder.Current() && recorder.LastSaved().empty()) return false;
    const std::string replay = SaveRunForReplay(engine);
    if (replay.empty()) {
        state = State::failed;
        return false;
    }
    const std::string folder = engine::PicturesFolder();
    if (!engine::Files::CreateDirectories(folder)) {
        engine::Log::Errorf("The clip cannot be saved: the folder {} cannot be made", folder);
        state = State::failed;
        return false;
    }
    // Named after the run's replay: run-000012.json films into crash-000012.mp4.
    const std::string name = replay.substr(replay.find_last_of('/') + 1);
    // Drops the 4 characters of "run-" and the 5 of ".json": "run-000012.json" has 15, so 6 are
    // kept from index 4, "000012".
    clipPath = folder + "/crash-" + name.substr(4, name.size() - 9) + ".mp4";

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        state = State::failed;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // The arguments go to the copy as they are, never through a shell.
    std::vector<std::string> args = {executable, "--headless",    "--replay",
                                     replay,     "--export-clip", clipPath};
    // These pointers reach into the strings of args, so args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        engine::Log::Errorf("The clip cannot be saved: {} does not start", executable);
        state = State::failed;
        return false;
    }
    progressPipe = pipeEnds[0];
    ::fcntl(progressPipe, F_SETFL, ::fcntl(progressPipe, F_GETFL) | O_NONBLOCK);
    // Half a line left by an earlier clip would otherwise run into this one's first line.
    pending.clear();
    progress = 0.0f;
    state = State::saving;
    return true;
}

void ClipSaver::ReadProgress() {
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(progressPipe, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    // The last whole line "clip frame N of M" says how far it is.
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        long done = 0, total = 0;
        // "clip frame 30 of 120" gives 0.25; lines of another form are dropped without touching
        // the progress.
        if (std::sscanf(pending.substr(0, end).c_str(), "clip frame %ld of %ld", &done, &total) ==
                2 &&
            total > 0) {
            progress = static_cast<float>(done) / static_cast<float>(total);
        }
        pending.erase(0, end + 1);
    }
}

void ClipSaver::BeginFrame() {
    if (state != State::saving) return;
    ReadProgress();
    int status = 0;
    // WNOHANG makes this return 0 at once while the copy still runs.
    if (::waitpid(child, &status, WNOHANG) != child) return;
    // The copy may have written more between the first read and its exit.
    ReadProgress();
    Finish(WIFEXITED(status) && WEXITSTATUS(status) == 0 && engine::Files::Exists(clipPath));
}

void ClipSaver::Finish(bool whole) {
    ::close(progressPipe);
    progressPipe = -1;
    child = -1;
    if (!whole) {
        engine::Log::Errorf("The clip {} could not be made", clipPath);
        state = State::failed;
        return;
    }
    progress = 1.0f;
    state = engine::ShareFile(clipPath, "video/mp4") ? State::saved : State::failed;
}

}  // namespace app
