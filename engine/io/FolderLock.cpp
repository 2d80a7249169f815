#include "engine/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace engine {

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // Polled rather than blocking, so a process that stopped while holding the lock costs the
    // others a bounded wait, never a hang.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(dir, LOCK_EX | LOCK_NB) == 0) {
            fd = dir;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(dir);
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);  // closing the last descriptor lets go of the lock
}

}  // namespace engine
