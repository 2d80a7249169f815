#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// The preferences file as it stands on disk, read whole: {"int": {key: value}, "float": {key:
// value}}. Reading classifies what is there; nothing here logs, the store says what it does.
struct PreferencesFile {
    using Ints = std::map<std::string, int, std::less<>>;
    using Floats = std::map<std::string, float, std::less<>>;

    enum class State {
        absent,      // no file: a fresh install
        folder,      // a folder stands where the file belongs
        unreadable,  // something is there that cannot be read: permissions, an I/O error, a pipe
        corrupt,     // read, but it is not a preferences file
        readable,    // read; the entries that could not be used are in faults
    };

    State state = State::absent;
    std::string text;  // the bytes read
    Ints ints;
    Floats floats;
    std::vector<std::string> faults;  // one line for every entry that was dropped

    static PreferencesFile Read(const std::string& path);
    // The text a store is saved as; floats in their shortest exact form ("0.1").
    static std::string Format(const Ints& ints, const Floats& floats);

    // How many damaged files are kept beside the store; older ones make way for newer ones.
    static constexpr int keptFiles = 5;
    // Keeps what stands at path under the next free name path.corrupt-N without replacing an
    // earlier one: a copy of the bytes read (so the store never goes missing in between), or the
    // folder itself moved out of the way. The name it is kept under, or empty when it could not
    // be kept.
    std::string KeepAside(const std::string& path) const;
};

}  // namespace engine
