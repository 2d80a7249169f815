// The saved preferences under fuzzing: an input is the prefs.json a launch finds in its data
// folder. Whatever it holds, every value read is one the file format can hold, a save of what was
// read reads back the same, and the bytes found are never lost: a file that was not read whole is
// kept aside before a save rewrites it.

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesFile.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ScratchFolder.h"

namespace fuzz {
namespace {

using engine::Preferences;

// What the store holds for the keys the file names, and a few the game reads.
struct Values {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    bool operator==(const Values&) const = default;
};

std::vector<std::string> KeysOf(const nlohmann::json& document) {
    std::vector<std::string> keys = {"sound-on", "money", "current_level", ""};
    if (!document.is_object()) return keys;
    for (const char* section : {"int", "float"}) {
        const auto it = document.find(section);
        if (it == document.end() || !it->is_object()) continue;
        for (const auto& entry : it->items())
            keys.push_back(entry.key());
    }
    return keys;
}

// A key is present when two different defaults read the same value.
Values Read(const std::vector<std::string>& keys) {
    Values values;
    for (const std::string& key : keys) {
        const int i = Preferences::GetInt(key, 7);
        if (i == Preferences::GetInt(key, 8)) values.ints[key] = i;
        const float f = Preferences::GetFloat(key, 0.5f);
        if (f == Preferences::GetFloat(key, 0.25f)) values.floats[key] = f;
    }
    return values;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PreferencesSession : public Session {
public:
    PreferencesSession() { engine::DataFolder::Set(folder.path); }
    ~PreferencesSession() override {
        engine::DataFolder::Set("");
        Preferences::Reload();
    }

    std::string Run(std::string_view input) override {
        folder.Clear();
        const std::string path = Preferences::FilePath();
        std::ofstream(path, std::ios::binary).write(input.data(), std::streamsize(input.size()));
        const engine::PreferencesFile found = engine::PreferencesFile::Read(path);
        // Only a file read whole, every entry used, may be rewritten without a copy kept.
        const bool clean =
            found.state == engine::PreferencesFile::State::readable && found.faults.empty();
        Preferences::Reload();

        const std::vector<std::string> keys = KeysOf(nlohmann::json::parse(input, nullptr, false));
        const Values read = Read(keys);
        for (const auto& [key, value] : read.floats) {
            if (!std::isfinite(value)) return "the float \"" + key + "\" reads as not finite";
        }
        if (!Preferences::Save()) return "what was read could not be saved";
        if (!clean && !KeptSomewhere(input)) {
            return "a file that was not read whole was rewritten without a copy kept";
        }
        Preferences::Reload();
        if (Read(keys) != read) return "a save of what was read reads back differently";
        return {};
    }

private:
    bool KeptSomewhere(std::string_view input) const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec)) {
            if (entry.is_regular_file() && ReadBytes(entry.path().string()) == input) return true;
        }
        return false;
    }

    ScratchFolder folder;
};

}  // namespace

std::unique_ptr<Session> OpenPreferencesSession() {
    return std::make_unique<PreferencesSession>();
}

}  // namespace fuzz
