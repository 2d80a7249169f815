#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentArchive;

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
    // Writes a file whole: a temporary of a name no other write uses is created (never opened
    // through a link), flushed to disk and renamed over the old one, so a crash in the middle
    // leaves the previous file readable. A link at path is replaced, not written through.
    static bool WriteAtomic(const std::string& path, const std::string& data);
    // Writes a file that must not exist yet; false, touching nothing, when the name is taken.
    static bool WriteNew(const std::string& path, const std::string& data);
    // Gives a file or folder a new name that must not exist yet; false when it does.
    static bool RenameNew(const std::string& from, const std::string& to);
    // Removes a file or a link (never what a link points to, never a folder).
    static bool Remove(const std::string& path);
    // Removes the temporaries of WriteAtomic(path) that interrupted writes left behind. Only for
    // a caller that holds off every other writer of path (a FolderLock on its folder).
    static void RemoveStaleTemporaries(const std::string& path);
    static bool CreateDirectories(const std::string& path);

    // Every regular file below a folder, as paths relative to it with '/' between folders,
    // sorted; empty when it does not exist.
    static std::vector<std::string> ListTree(const std::string& folder);
    // Whether the path is a folder (on disk or inside a mounted archive).
    static bool IsFolder(const std::string& path);
    // Reads an archive as a folder: from now on Read, Exists, List, ListTree and IsFolder take
    // the paths below `path` ("/usr/share/wreckway/content.pak/Scenes/build.json") as its
    // entries. A null archive unmounts it. Main thread only, as every read of content is.
    static void Mount(const std::string& path, std::shared_ptr<const ContentArchive> archive);
};

}  // namespace engine
