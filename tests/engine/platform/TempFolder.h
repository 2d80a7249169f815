#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/DataFolder.h"

namespace engine::testing {

// A fresh folder of a name no other test (or run side by side) has, removed with everything in
// it afterwards: every file a test writes goes in one. It is made in the system's temporary
// folder unless another is given.
class TempFolder {
public:
    explicit TempFolder(
        const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / "wreckway-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// A fresh folder made the data folder for the life of the object, removed afterwards.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder() { DataFolder::Set(path); }
    ~TempDataFolder() { DataFolder::Set(""); }
};

}  // namespace engine::testing
