#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/io/FolderLock.h"

namespace engine::testing {

// Another process holding a folder's lock until it is killed (or the object goes).
class LockHolder {
public:
    // Takes the lock at once, or, when `takeNow` is false, waits for Take(): the process is made
    // now, while the test has no threads yet, and locks when the test is ready for it.
    explicit LockHolder(const std::string& folder, bool takeNow = true) {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            char start = 0;
            if (!takeNow && ::read(go[0], &start, 1) != 1) ::_exit(0);
            const FolderLock lock(folder, std::chrono::milliseconds(0));
            const char held = lock.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            for (;;)
                ::pause();
        }
        ::close(go[0]);
        pid = child;
        readyFd = ready[0];
        goFd = go[1];
        ::close(ready[1]);
        if (takeNow && !AwaitHeld()) Kill();
    }
    ~LockHolder() { Kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // The deferred lock taken now; true once it is held.
    bool Take() {
        if (pid <= 0 || goFd < 0) return false;
        const char start = 'l';
        (void)!::write(goFd, &start, 1);
        if (AwaitHeld()) return true;
        Kill();
        return false;
    }
    bool Holds() const { return pid > 0 && held; }
    // Killed outright: it never gets to let go of the lock itself.
    void Kill() {
        for (int* fd : {&readyFd, &goFd}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        held = false;
    }

private:
    bool AwaitHeld() {
        char answer = 'n';
        (void)!::read(readyFd, &answer, 1);
        held = answer == 'y';
        return held;
    }
    pid_t pid = -1;
    int readyFd = -1;
    int goFd = -1;
    bool held = false;
};

}  // namespace engine::testing
