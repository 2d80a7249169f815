#pragma once

#include <string>

namespace engine {

// The persistent data folder: where saved preferences and downloaded files live between
// launches. In order: the folder set by the program (the runner's --data-dir), the environment
// variable WRECKWAY_DATA_DIR, $XDG_DATA_HOME/wreckway, ~/.local/share/wreckway (on phones, the
// application's storage from SDL's preference path).
class DataFolder {
public:
    static std::string Path();
    // An empty path returns to the environment's choice.
    static void Set(std::string path);
    // A file inside the folder.
    static std::string File(const std::string& name);
};

}  // namespace engine
