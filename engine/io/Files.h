#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file layer. Reads go through SDL's RWops so that content can later be read from inside an
// application package on phones.
class Files {
public:
    // No file the game reads is larger than this.
    static constexpr std::size_t readLimit = std::size_t{64} << 20;

    // The whole file, or nothing when it cannot be read; `fault` then says why ("missing file",
    // "is a folder, not a file", ...). Only regular files are read, and none larger than `limit`:
    // a pipe or a device would block or never end, and no more is kept than the file really holds.
    static std::optional<std::string> Read(const std::string& path, std::string& fault,
                                           std::size_t limit = readLimit);
    static std::optional<std::string> Read(const std::string& path);
    static bool Exists(const std::string& path);
    // Names of the entries directly inside a folder, sorted; empty when it does not exist.
    static std::vector<std::string> List(const std::string& folder);
    // Writes a file whole: a new file is written, flushed to disk and renamed over the old one, so
    // a crash in the middle leaves the previous file readable.
    static bool WriteAtomic(const std::string& path, const std::string& data);
    static bool CreateDirectories(const std::string& path);
};

}  // namespace engine
