#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fuzz {

// A folder of its own for one session's files, in memory where the machine has /dev/shm (a
// session writes a file for every input), removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "wreckway-fuzz-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    // Empties the folder for the next input.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

    std::string path;
};

}  // namespace fuzz
