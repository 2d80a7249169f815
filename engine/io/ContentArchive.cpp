/*
 * Packs a folder into one block of bytes and serves files out of such a block. The layout is a
 * signature, an entry count, an index of names with offset, size and checksum, and then the files'
 * data back to back. Pack writes it; Open reads a file and passes it to FromBytes, which checks
 * the index and each checksum before it returns an archive. Lookups normalize the path and search
 * the sorted `entries`, where a folder is simply a run of names with the same prefix. Failures to
 * open or pack leave their reason in `fault`.
 */
#include "engine/io/ContentArchive.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "engine/io/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Name length, offset, size and checksum around the name.
constexpr std::size_t entryFixedSize = 2 + 8 + 8 + 4;
// Must stay within 65535, as the index stores a name's length in 16 bits. Pack checks it before
// narrowing the length, and FromBytes refuses longer names.
constexpr std::size_t nameLimit = 1024;

// Writes the lowest byte first on any machine, so a 16-bit 0x0102 becomes 02 01. The width comes
// from T, which is why callers cast to the exact field type.
template <class T>
void Put(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
}

// Reads the index front to back; every read is checked against the end.
class Reader {
public:
    // Keeps a view, so the bytes must outlive the reader.
    explicit Reader(std::string_view data) : data(data) {}
    template <class T>
    bool Get(T& value) {
        // `at` never passes the end, so the subtraction cannot wrap. A failed read changes neither
        // the value nor the position.
        if (data.size() - at < sizeof(T)) return false;
        std::uint64_t v = 0;
        // Going through unsigned char matters: where char is signed, a byte of 0x80 or more would
        // otherwise set all the higher bits too.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
        value = static_cast<T>(v);
        at += sizeof(T);
        return true;
    }
    bool Get(std::size_t length, std::string& out) {
        if (data.size() - at < length) return false;
        out.assign(data.substr(at, length));
        at += length;
        return true;
    }
    std::size_t Position() const { return at; }

private:
    std::string_view data;
    std::size_t at = 0;
};

}  // namespace

// CRC-32 taken a byte at a time through a table that is built on the first call. Empty data gives
// 0, so empty files have a valid checksum as well.
std::uint32_t Crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char ch : data)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Drops empty and "." parts, so "/a//./b/" becomes "a/b", while a ".." anywhere fails, even one
// that would stay inside. An empty path succeeds and gives an empty name, which stands for the
// root. After a failure `out` may hold the parts before the "..".
bool ContentArchive::Normalize(std::string_view path, std::string& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out.push_back('/');
            out.append(part);
        }
        // After the last part this is one past the size, which ends the loop.
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const ContentArchive> ContentArchive::Open(const std::string& path,
                                                           std::string& fault) {
    std::string why;
    auto data = Files::Read(path, why, sizeLimit);
    if (!data) {
        fault = fmt::format("content archive {}: {}", path, why);
        return nullptr;
    }
    return FromBytes(std::move(*data), path, fault);
}

std::shared_ptr<const ContentArchive> ContentArchive::FromBytes(std::string data,
                                                                const std::string& name,
                                                                std::string& fault) {
    auto refuse = [&](const std::string& what) {
        fault = fmt::format("content archive {}: {}", name, what);
        return nullptr;
    };
    if (std::string_view(data).substr(0, signature.size()) != signature) {
        return refuse("is not a content archive (its signature is wrong)");
    }
    // The reader starts behind the signature, but the offsets it reads count from the archive's
    // first byte.
    Reader reader(std::string_view(data).substr(signature.size()));
    std::uint32_t count = 0;
    if (!reader.Get(count)) return refuse("is cut short before its index");
    // The whole index first, so that an archive cut short says so before its data is looked at.
    struct Listed {
        std::string name;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::uint32_t checksum = 0;
    };
    std::vector<Listed> index;
    // Nothing is reserved from `count`: a damaged, huge value fails at the first missing entry
    // instead of asking for memory up front.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t length = 0;
        Listed entry;
        if (!reader.Get(length) || !reader.Get(length, entry.name) || !reader.Get(entry.offset) ||
            !reader.Get(entry.size) || !reader.Get(entry.checksum)) {
            return refuse(fmt::format("its index is cut short at entry {}", i + 1));
        }
        index.push_back(std::move(entry));
    }
    auto archive = std::make_shared<ContentArchive>();
    for (std::size_t i = 0; i < index.size(); ++i) {
        const Listed& listed = index[i];
        const std::string& raw = listed.name;
        std::string entry;
        // The name must already be in normalized form: "a//b" would become "a/b" and is refused.
        // Lookups search by normalized names, so the stored ones have to match exactly.
        if (raw.empty() || raw.size() > nameLimit || raw.front() == '/' ||
            raw.find('\0') != std::string::npos || !Normalize(raw, entry) || entry != raw) {
            return refuse(
                fmt::format("entry {} has a name that is not a plain relative path", i + 1));
        }
        if (archive->entries.contains(entry)) {
            return refuse(fmt::format("entry \"{}\" appears twice", entry));
        }
        // Compared by subtraction because offset plus size could overflow. In 100 bytes, an entry
        // at 90 with size 20 is refused, since only 10 are left.
        if (listed.offset > data.size() || listed.size > data.size() - listed.offset) {
            return refuse(
                fmt::format("entry \"{}\" lies past the archive's end (damaged or cut "
                            "short)",
                            entry));
        }
        const std::string_view bytes = std::string_view(data).substr(listed.offset, listed.size);
        if (Crc32(bytes) != listed.checksum) {
            return refuse(fmt::format("entry \"{}\" fails its checksum (damaged)", entry));
        }
        // Spans hold offsets, not pointers, so they stay right when `data` moves into the archive
        // below.
        archive->entries.emplace(std::move(entry), Span{listed.offset, listed.size});
    }
    // A name that is also a folder of other entries ("a" and "a/b") could not be a folder tree.
    for (const auto& [entry, span] : archive->entries) {
        if (archive->HasFolder(entry)) {
            return refuse(fmt::format("entry \"{}\" is both a file and a folder", entry));
        }
    }
    // Moved last, because the reader and the checks above look into `data`.
    archive->bytes = std::move(data);
    return archive;
}

// Holds all files in memory at once, since the index in front needs their sizes and checksums
// before any data is written.
std::optional<std::string> ContentArchive::Pack(const std::string& folder, std::string& fault) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // A separate error code, so a file whose type cannot be read is skipped without ending the
        // walk; errors of the walk itself stay in `ec` and fail the pack below.
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = fs::relative(it->path(), folder).generic_string();
        // Editor and system leftovers (".name") are not content.
        if (it->path().filename().string().starts_with(".")) continue;
        names.push_back(name);
    }
    if (ec) {
        fault = fmt::format("{}: {}", folder, ec.message());
        return std::nullopt;
    }
    // Directory order varies between systems; sorting makes the same files give the same archive.
    std::sort(names.begin(), names.end());
    std::vector<std::string> contents;
    std::size_t indexSize = signature.size() + sizeof(std::uint32_t);
    for (const std::string& name : names) {
        std::string why;
        auto data = Files::Read(folder + "/" + name, why);
        if (!data) {
            fault = fmt::format("{}/{}: {}", folder, name, why);
            return std::nullopt;
        }
        if (name.size() > nameLimit) {
            fault = fmt::format("{}/{}: the name is longer than {} bytes", folder, name, nameLimit);
            return std::nullopt;
        }
        contents.push_back(std::move(*data));
        // Adds up where the data will start: "a.txt" takes 22 fixed bytes and 5 for its name, 27
        // in all. entryFixedSize has to match the fields written below, or the offsets would be
        // wrong.
        indexSize += entryFixedSize + name.size();
    }
    std::string out(signature);
    Put(out, static_cast<std::uint32_t>(names.size()));
    // With an index ending at 100 and files of 10 and 5 bytes, the offsets are 100 and 110.
    std::uint64_t offset = indexSize;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Put(out, static_cast<std::uint16_t>(names[i].size()));
        out += names[i];
        Put(out, offset);
        Put(out, static_cast<std::uint64_t>(contents[i].size()));
        Put(out, Crc32(contents[i]));
        offset += contents[i].size();
    }
    // The same order as the index, which the offsets count on.
    for (const std::string& data : contents)
        out += data;
    return out;
}

// The view points into the archive's own bytes and is good only while the archive lives. An empty
// file gives an empty view, a missing one nullopt.
std::optional<std::string_view> ContentArchive::Find(std::string_view name) const {
    std::string key;
    if (!Normalize(name, key)) return std::nullopt;
    const auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return std::string_view(bytes).substr(it->second.offset, it->second.size);
}

bool ContentArchive::HasFolder(std::string_view folder) const {
    std::string key;
    if (!Normalize(folder, key)) return false;
    // The root exists even in an archive without entries.
    if (key.empty()) return true;
    // The slash keeps "a" from matching "ab/c" or a file named "a". If any name starts with "a/",
    // the first one not below "a/" does, so one lookup is enough.
    key.push_back('/');
    const auto it = entries.lower_bound(key);
    return it != entries.end() && it->first.starts_with(key);
}

std::vector<std::string> ContentArchive::List(std::string_view folder) const {
    std::string key;
    if (!Normalize(folder, key)) return {};
    // For the root the key stays empty, and each entry matches.
    if (!key.empty()) key.push_back('/');
    std::set<std::string> names;
    for (auto it = entries.lower_bound(key); it != entries.end() && it->first.starts_with(key);
         ++it) {
        const std::string rest = it->first.substr(key.size());
        // Cuts at the next slash, and the set merges repeats: with "img/a/1", "img/a/2" and
        // "img/b", listing "img" gives "a" and "b". Files and folders are not told apart, and an
        // unknown folder gives an empty list.
        names.insert(rest.substr(0, rest.find('/')));
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> ContentArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& [name, span] : entries)
        names.push_back(name);
    return names;
}

}  // namespace engine
