#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The content folder packed into one file for release, the way a phone's application package
// holds it: the whole archive is read once through the file layer (so on a phone it comes from
// the package's assets) and its files are served from memory, never unpacked to disk.
//
// Format, little-endian: the signature "WRKPAK1\0"; the number of entries (u32); per entry its
// name's length (u16), the name (a relative path with '/' between folders), the offset of its
// bytes from the start of the archive (u64), their size (u64) and their CRC-32 (u32); then the
// bytes. Every entry is checked when the archive opens: a damaged archive is refused whole, with
// the archive and the entry named, before any of it is used.
class ContentArchive {
public:
    static constexpr std::string_view signature{"WRKPAK1\0", 8};
    // Larger than any content the game ships; a file past it is not an archive of ours.
    static constexpr std::size_t sizeLimit = std::size_t{512} << 20;

    // Reads and checks the archive at path (through Files::Read); null with `fault` saying what
    // is wrong ("content archive content.pak: entry \"Scenes/build.json\" fails its checksum").
    static std::shared_ptr<const ContentArchive> Open(const std::string& path, std::string& fault);
    // The same for bytes already in memory; `name` is how faults name the archive.
    static std::shared_ptr<const ContentArchive> FromBytes(std::string bytes,
                                                           const std::string& name,
                                                           std::string& fault);
    // Packs every regular file below folder, in sorted order; nothing (with `fault`) when a file
    // cannot be read.
    static std::optional<std::string> Pack(const std::string& folder, std::string& fault);

    // The bytes of an entry ("Scenes/build.json"), or nothing.
    std::optional<std::string_view> Find(std::string_view name) const;
    // Names directly inside a folder of the archive ("" is the top), files and folders, sorted.
    std::vector<std::string> List(std::string_view folder) const;
    // Every entry's name, sorted.
    std::vector<std::string> Names() const;
    bool HasFolder(std::string_view folder) const;
    std::size_t Size() const { return bytes.size(); }

    // A path inside the archive in its plain form: no empty or "." parts; false for one that
    // climbs out with "..".
    static bool Normalize(std::string_view path, std::string& out);

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::string bytes;
    std::map<std::string, Span, std::less<>> entries;
};

// The standard CRC-32 (as zip and PNG use it).
std::uint32_t Crc32(std::string_view data);

}  // namespace engine
