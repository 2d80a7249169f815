#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The preferences store: integers and floats by key, kept in prefs.json in the data folder as
// {"int": {key: value}, "float": {key: value}}. Writes stay in memory until Save, which replaces
// the file atomically, so a crash in the middle of a save leaves the previous save readable.
// A file that cannot be read is logged and read as empty; the game never stops for it.
// Main thread only.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    // Makes every value written so far durable. False (logged) when the file cannot be written;
    // the values stay in memory and the next save tries again.
    static bool Save();

    // Where the store lives: DataFolder's prefs.json.
    static std::string FilePath();
    // Drops what is in memory and reads the file again (after the data folder changed).
    static void Reload();

private:
    struct Store {
        bool loaded = false;
        std::string path;
        std::map<std::string, int, std::less<>> ints;
        std::map<std::string, float, std::less<>> floats;
    };
    static Store& Loaded();
    static void Read(Store& store);
};

}  // namespace engine
