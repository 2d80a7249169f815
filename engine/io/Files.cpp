#include "engine/io/Files.h"

#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace engine {

std::optional<std::string> Files::Read(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
        const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        data.append(buffer, n);
    }
    SDL_RWclose(rw);
    return data;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

namespace {

// Writes all of data to fd and flushes it to the disk.
bool WriteAll(int fd, const std::string& data) {
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// A new file opened for writing, never one that was there before and never through a link.
int CreateNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

std::string Folder(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Makes the names in a folder (a rename, a new file) durable.
void SyncFolder(const std::string& path) {
    const int dfd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::string TemporaryPrefix(const std::string& path) {
    return std::filesystem::path(path).filename().string() + ".tmp";
}

}  // namespace

bool Files::WriteAtomic(const std::string& path, const std::string& data) {
    // Every write gets a temporary of its own: two processes saving at once never share one,
    // and whatever a killed save left under a name (a file, a link, a folder) is stepped over.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = CreateNew(temp);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data);
    ::close(fd);
    // rename replaces the name itself: a link at path is replaced, never written through.
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool Files::WriteNew(const std::string& path, const std::string& data) {
    const int fd = CreateNew(path);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data);
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool Files::RenameNew(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(to);
        return true;
    }
    if (errno != ENOSYS && errno != EINVAL) return false;
#endif
    // Without the system's own check: look first (the callers hold the folder's lock).
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0 || std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    SyncFolder(to);
    return true;
}

bool Files::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

void Files::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = Folder(path);
    const std::string prefix = TemporaryPrefix(path);
    for (const std::string& name : List(folder)) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // Files and links only: unlink never follows a link, and a folder is not ours to clear.
        struct stat entry {};
        const std::string full = folder + "/" + name;
        if (::lstat(full.c_str(), &entry) == 0 &&
            (S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode))) {
            ::unlink(full.c_str());
        }
    }
}

}  // namespace engine
