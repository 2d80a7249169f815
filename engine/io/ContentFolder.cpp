#include "engine/io/ContentFolder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/io/ContentArchive.h"
#include "engine/io/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsArchive(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsFolderOnDisk(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether the running program belongs to the build tree (a test, a benchmark, the built game),
// which reads the source tree's content rather than an installed copy.
bool InBuildTree(const std::string& executableFolder) {
#if defined(WRECKWAY_BUILD_DIR)
    const std::string build = std::string(WRECKWAY_BUILD_DIR) + "/";
    return !executableFolder.empty() && executableFolder.starts_with(build);
#else
    (void)executableFolder;
    return false;
#endif
}

}  // namespace

std::string ContentFolder::ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::string folder(base);
    SDL_free(base);
    std::error_code ec;
    // The real place, so that a link to the executable (in /usr/games, say) finds its data.
    const fs::path real = fs::weakly_canonical(folder, ec);
    if (!ec) folder = real.string();
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

ContentPlace ContentFolder::Use(const std::string& path) {
    if (IsFolderOnDisk(path)) return {path, {}};
    // Opened through the file layer, so an archive inside a phone's application package (no
    // file on disk) opens as well as one on disk.
    std::string why;
    if (!Files::Exists(path) && !Files::Read(path, why, 0) && why == "missing file") {
        return {{}, fmt::format("{} is neither a content folder nor a content archive", path)};
    }
    std::string fault;
    auto archive = ContentArchive::Open(path, fault);
    if (!archive) return {{}, fault};
    Files::Mount(path, std::move(archive));
    return {path, {}};
}

ContentPlace ContentFolder::Find() {
#if defined(__ANDROID__)
    // The application package's assets hold the archive; SDL's RWops read it from there.
    return Use(archiveName);
#endif
    const std::string exe = ExecutableFolder();
    std::vector<std::string> places;
    if (!exe.empty()) {
        places.push_back(exe + archiveName);
        places.push_back(exe + "content");
        places.push_back(exe + "../share/wreckway/" + archiveName);
        places.push_back(exe + "../share/wreckway/content");
    }
    for (const std::string& place : places) {
        if (IsArchive(place) || IsFolderOnDisk(place)) {
            return Use(fs::path(place).lexically_normal().string());
        }
    }
    const char* env = std::getenv("WRECKWAY_CONTENT");
    if (env != nullptr && *env != '\0') {
        ContentPlace found = Use(env);
        if (found.fault.empty()) return found;
        return {{}, fmt::format("WRECKWAY_CONTENT: {}", found.fault)};
    }
#if defined(WRECKWAY_CONTENT_DIR)
    if (InBuildTree(exe) || exe.empty()) return Use(WRECKWAY_CONTENT_DIR);
#endif
    if (exe.empty()) {
        return {{},
                "No game content found: the executable's folder is unknown and "
                "WRECKWAY_CONTENT is not set"};
    }
    const std::string installed = fs::path(exe + "../share/wreckway/").lexically_normal().string();
    return {{},
            fmt::format("No game content found: looked for {} or content/ in {} and in {}, "
                        "and WRECKWAY_CONTENT is not set",
                        archiveName, exe, installed)};
}

}  // namespace engine
