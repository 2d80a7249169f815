#pragma once

#include <string>

namespace engine {

// Where the game's content is: a folder, or the archive of it a release ships (content.pak,
// see ContentArchive.h), which is mounted so that its path reads as a folder.
struct ContentPlace {
    std::string root;   // the folder or the mounted archive; empty when none was found
    std::string fault;  // one line saying why nothing can be used; empty when found
};

class ContentFolder {
public:
    static constexpr const char* archiveName = "content.pak";

    // Looks, in order: next to the executable (content.pak, or a content/ folder); in the
    // installed data folder (share/wreckway beside the executable's bin/ folder, so an install
    // runs from any prefix); in $WRECKWAY_CONTENT (a folder or an archive); and, for the build
    // tree's own programs, in the source tree's content/. The first that is there is used; a
    // damaged archive is a fault, not skipped.
    static ContentPlace Find();
    // A given folder or archive: an archive is opened, checked and mounted.
    static ContentPlace Use(const std::string& path);
    // The folder the running executable is in, with a trailing '/', or empty.
    static std::string ExecutableFolder();
};

}  // namespace engine
