#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file layer. Reads go through SDL's RWops so that content can later be read from inside an
// application package on phones.
class Files {
public:
    // The whole file, or nothing when it cannot be opened or read.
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
