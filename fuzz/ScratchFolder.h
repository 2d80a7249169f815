#pragma once

#include <filesystem>
#include <string>

#include "tests/engine/platform/TempFolder.h"

namespace fuzz {

// A folder of its own for one session's files, in memory where the machine has /dev/shm (a
// session writes a file for every input), removed with everything in it afterwards.
class ScratchFolder : public engine::testing::TempFolder {
public:
    ScratchFolder() : TempFolder(Base()) {}

    // Empties the folder for the next input.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    static std::filesystem::path Base() {
        std::error_code ec;
        return std::filesystem::is_directory("/dev/shm", ec)
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::temp_directory_path();
    }
};

}  // namespace fuzz
