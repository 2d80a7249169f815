#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The preferences store: integers and floats by key, kept in prefs.json in the data folder as
// {"int": {key: value}, "float": {key: value}}. Writes stay in memory until Save, which replaces
// the file atomically, so a crash in the middle of a save leaves the previous save readable.
//
// Several processes may share one data folder: a save takes the folder's lock, reads the file
// again and puts this process's writes since its last save on top, so what another process saved
// in between is kept (see Update for values computed from others, like a balance).
//
// What is on disk is never thrown away: a file that cannot be read (permissions, an I/O error) is
// logged, the game plays on defaults in memory and no save replaces it until it can be read
// again; a damaged file, or one with damaged entries, is kept beside the store as
// prefs.json.corrupt-N before it is rewritten. Main thread only.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    // Makes every value written so far durable. False (logged) when the file cannot be written;
    // the values stay in memory and the next save tries again.
    static bool Save();
    // Runs change on the store as the file holds it now, with every other process held off, and
    // saves. change reads and writes through GetInt/SetInt and friends; it is what keeps a value
    // computed from the stored one (a payment added to the balance) right when another process
    // saved in between. It runs at once on what is in memory, again on what the file holds under
    // the lock, and, until a save lands, again at every later save: so it must be a function of
    // the values it reads only, and must not save.
    static bool Update(std::function<void()> change);
    // Marks the file as damaged because a reader found a value it cannot use (a negative
    // balance): logged, and the file is kept aside before the next save rewrites it.
    static void MarkDamaged(std::string_view key, std::string_view fault);
    // Every value the store holds now, written or not: what a recorded run started from.
    static void Snapshot(std::map<std::string, int, std::less<>>& ints,
                         std::map<std::string, float, std::less<>>& floats);
    // Saves that failed since the process started.
    static int FailedSaves();

    // Where the store lives: DataFolder's prefs.json.
    static std::string FilePath();
    // Drops what is in memory and reads the file again (after the data folder changed).
    static void Reload();

private:
    // A write since the last save that landed: a value, or a change to run again.
    struct Write {
        std::string key;
        std::variant<int, float, std::function<void()>> what;
    };
    struct Store {
        bool loaded = false;
        std::string path;
        std::map<std::string, int, std::less<>> ints;
        std::map<std::string, float, std::less<>> floats;
        std::vector<Write> unsaved;
        bool damaged = false;   // a reader found a value it cannot use
        bool changing = false;  // inside an Update's change
    };
    static Store& Loaded(bool reread = false);
    static void Read(Store& store);
    static void Apply(Store& store, const Write& write);
    static void Record(Store& store, Write write);
    static bool Sync(Store& store);
};

}  // namespace engine
