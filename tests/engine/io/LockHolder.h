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
    explicit LockHolder(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const pid_t child = ::fork();
        if (child == 0) {
            const FolderLock lock(folder, std::chrono::milliseconds(0));
            const char held = lock.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            for (;;)
                ::pause();
        }
        char held = 'n';
        (void)!::read(ready[0], &held, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        pid = child;
        if (held != 'y') Kill();
    }
    ~LockHolder() { Kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Holds() const { return pid > 0; }
    // Killed outright: it never gets to let go of the lock itself.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
};

}  // namespace engine::testing
