#pragma once

#include <chrono>
#include <string>

namespace engine {

// Holds off every other process that locks the same folder, for as long as the object lives.
// The lock is taken on the folder itself, so no file inside it (a stale lock file, a link, a
// folder of that name) can ever be in the way, and the system lets go of it when the process
// ends, however it ends.
class FolderLock {
public:
    // Waits up to `wait` for the lock; Held() says whether it was taken.
    FolderLock(const std::string& folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace engine
