#include "engine/io/Files.h"

#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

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

bool Files::WriteAtomic(const std::string& path, const std::string& data) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
