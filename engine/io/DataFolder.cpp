#include "engine/io/DataFolder.h"

#include <cstdlib>

#if defined(__ANDROID__)
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#endif

namespace engine {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string DataFolder::Path() {
    if (!Override().empty()) return Override();
    if (std::string dir = FromEnvironment("WRECKWAY_DATA_DIR"); !dir.empty()) return dir;
#if defined(__ANDROID__)
    // The application's own storage, as SDL finds it.
    if (char* pref = SDL_GetPrefPath("", "wreckway")) {
        std::string dir(pref);
        SDL_free(pref);
        while (!dir.empty() && dir.back() == '/')
            dir.pop_back();
        return dir;
    }
#endif
    // XDG asks for an absolute path; a relative one is to be ignored.
    if (std::string xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') {
        return xdg + "/wreckway";
    }
    if (std::string home = FromEnvironment("HOME"); !home.empty()) {
        return home + "/.local/share/wreckway";
    }
    // No home at all (a bare service account): the working folder is the only place left.
    return "wreckway-data";
}

void DataFolder::Set(std::string path) {
    Override() = std::move(path);
}

std::string DataFolder::File(const std::string& name) {
    return Path() + "/" + name;
}

}  // namespace engine
