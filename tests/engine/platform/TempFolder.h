#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/DataFolder.h"

namespace engine::testing {

// A fresh folder made the data folder for the life of the object, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wreckway-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
        DataFolder::Set(path);
    }
    ~TempDataFolder() {
        DataFolder::Set("");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    std::string path;
};

}  // namespace engine::testing
