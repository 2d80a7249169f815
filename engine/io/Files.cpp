#include "engine/io/Files.h"

#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/io/ContentArchive.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const ContentArchive>>& Mounts() {
    static std::map<std::string, std::shared_ptr<const ContentArchive>> mounts;
    return mounts;
}

// The mounted archive a path lies in, with the path inside it; null for a path on disk.
const ContentArchive* Mounted(const std::string& path, std::string& inside) {
    for (const auto& [root, archive] : Mounts()) {
        if (path == root) {
            inside.clear();
            return archive.get();
        }
        if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
            path[root.size()] == '/') {
            inside = path.substr(root.size() + 1);
            return archive.get();
        }
    }
    return nullptr;
}

std::string TooLarge(std::size_t limit) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    if (limit >= mib && limit % mib == 0) return fmt::format("is larger than {} MiB", limit / mib);
    return fmt::format("is larger than {} bytes", limit);
}

// Reads to the end, keeping at most `limit` bytes.
template <class ReadSome>
std::optional<std::string> ReadBounded(ReadSome&& readSome, std::size_t limit, std::string& fault) {
    std::string data;
    char buffer[16384];
    for (;;) {
        const long n = readSome(buffer, sizeof buffer);
        if (n < 0) {
            fault = std::string("could not be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) return data;
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            fault = TooLarge(limit);
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

// A path that is not on the file system may still be inside the application package (phones),
// which SDL's RWops reach.
std::optional<std::string> ReadPackaged(const std::string& path, std::size_t limit,
                                        std::string& fault) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        fault = "missing file";
        return std::nullopt;
    }
    auto data = ReadBounded(
        [rw](char* buffer, std::size_t size) {
            return static_cast<long>(SDL_RWread(rw, buffer, 1, size));
        },
        limit, fault);
    SDL_RWclose(rw);
    return data;
}

// Why a file of this kind and size is not read, or nothing when it may be.
std::optional<std::string> Refusal(const struct stat& st, std::size_t limit) {
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, pipe or socket)";
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        return TooLarge(limit);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Files::Read(const std::string& path, std::string& fault,
                                       std::size_t limit) {
    std::string inside;
    if (const ContentArchive* archive = Mounted(path, inside)) {
        const auto entry = archive->Find(inside);
        if (!entry) {
            fault = archive->HasFolder(inside) ? "is a folder, not a file" : "missing file";
            return std::nullopt;
        }
        if (entry->size() > limit) {
            fault = TooLarge(limit);
            return std::nullopt;
        }
        return std::string(*entry);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadPackaged(path, limit, fault);
        fault = std::string("could not be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (auto refusal = Refusal(st, limit)) {
        fault = *refusal;
        return std::nullopt;
    }
    // Opened without waiting (a pipe put in its place since the look would block), then looked at
    // again through the descriptor, which is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = std::string("could not be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> data;
    if (::fstat(fd, &st) != 0) {
        fault = std::string("could not be read: ") + std::strerror(errno);
    } else if (auto refusal = Refusal(st, limit)) {
        fault = *refusal;
    } else {
        data = ReadBounded(
            [fd](char* buffer, std::size_t size) -> long {
                ssize_t n;
                do {
                    n = ::read(fd, buffer, size);
                } while (n < 0 && errno == EINTR);
                return static_cast<long>(n);
            },
            limit, fault);
    }
    ::close(fd);
    return data;
}

std::optional<std::string> Files::Read(const std::string& path) {
    std::string fault;
    return Read(path, fault);
}

bool Files::Exists(const std::string& path) {
    std::string inside;
    if (const ContentArchive* archive = Mounted(path, inside))
        return archive->Find(inside).has_value();
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::string inside;
    if (const ContentArchive* archive = Mounted(folder, inside)) return archive->List(inside);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Files::ListTree(const std::string& folder) {
    std::string inside;
    std::vector<std::string> files;
    if (const ContentArchive* archive = Mounted(folder, inside)) {
        const std::string prefix = inside.empty() ? "" : inside + "/";
        for (const std::string& name : archive->Names()) {
            if (name.starts_with(prefix)) files.push_back(name.substr(prefix.size()));
        }
        return files;
    }
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::end(it); it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        files.push_back(std::filesystem::relative(it->path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool Files::IsFolder(const std::string& path) {
    std::string inside;
    if (const ContentArchive* archive = Mounted(path, inside)) return archive->HasFolder(inside);
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void Files::Mount(const std::string& path, std::shared_ptr<const ContentArchive> archive) {
    if (archive) {
        Mounts()[path] = std::move(archive);
    } else {
        Mounts().erase(path);
    }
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
