#include "engine/platform/Preferences.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "engine/platform/PreferencesFile.h"

namespace engine {
namespace {

// How long a save waits for another process's save to finish. Saves take milliseconds; only a
// process stopped in the middle of one holds the lock this long.
constexpr std::chrono::seconds lockWait{5};

// Counts for the life of the process; Reload does not reset it.
int failedSaves = 0;

template <class Map, class V>
V Find(const Map& map, std::string_view key, V defaultValue) {
    auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

// A key holds one value: writing it as one type forgets it as the other.
template <class Mine, class Other, class V>
void Put(Mine& mine, Other& other, std::string_view key, V value) {
    // After SetInt("a", 1) and SetFloat("a", 2), only the float remains and GetInt("a") gives its
    // default.
    if (auto it = other.find(key); it != other.end()) other.erase(it);
    mine.insert_or_assign(std::string(key), value);
}

}  // namespace

Preferences::Store& Preferences::Loaded(bool reread) {
    static Store store;
    // The data folder may be chosen late (the runner's --data-dir): follow it.
    std::string path = FilePath();
    // Reading also empties the unsaved log, so writes not saved before the path changes are not
    // carried into the new file.
    if (reread || !store.loaded || store.path != path) {
        store.loaded = true;
        store.path = std::move(path);
        Read(store);
    }
    return store;
}

void Preferences::Read(Store& store) {
    // Cleared first, so each early return below leaves an empty store and the getters fall back to
    // their defaults.
    store.ints.clear();
    store.floats.clear();
    store.unsaved.clear();
    store.damaged = false;
    PreferencesFile file = PreferencesFile::Read(store.path);
    switch (file.state) {
        case PreferencesFile::State::absent:  // a fresh install
            return;
        case PreferencesFile::State::folder:
            Log::Warningf(
                "Preferences file {} is a folder; starting with empty preferences (the folder is "
                "moved aside at the next save)",
                store.path);
            return;
        case PreferencesFile::State::unreadable:
            Log::Errorf(
                "Preferences file {} cannot be read; playing on defaults in memory, and no save "
                "replaces the file until it can be read",
                store.path);
            return;
        case PreferencesFile::State::corrupt:
            Log::Errorf(
                "Preferences file {} is damaged; starting with empty preferences (the file is kept "
                "aside at the next save)",
                store.path);
            return;
        case PreferencesFile::State::readable:
            // Faulty entries are reported and the others are used. Sync finds the faults again
            // when it rereads the file and keeps a copy aside.
            for (const std::string& fault : file.faults)
                Log::Warningf("Preferences file {}: {}", store.path, fault);
            store.ints = std::move(file.ints);
            store.floats = std::move(file.floats);
            return;
    }
}

void Preferences::Apply(Store& store, const Write& write) {
    if (const int* i = std::get_if<int>(&write.what)) {
        Put(store.ints, store.floats, write.key, *i);
    } else if (const float* f = std::get_if<float>(&write.what)) {
        Put(store.floats, store.ints, write.key, *f);
    } else {
        // While this is set, the setters that the change calls update the maps without adding to
        // the log.
        store.changing = true;
        std::get<std::function<void()>>(write.what)();
        store.changing = false;
    }
}

void Preferences::Record(Store& store, Write write) {
    // Applied before it is moved into the log, so getters see the value at once. For a change, the
    // flag is down again by the next test, so the change itself is logged as one entry.
    Apply(store, write);
    // A change's own writes are its effect: running the change again makes them again.
    if (!store.changing) store.unsaved.push_back(std::move(write));
}

bool Preferences::Sync(Store& store) {
    const std::string folder = std::filesystem::path(store.path).parent_path().string();
    if (!Files::CreateDirectories(folder)) {
        Log::Errorf("Preferences could not be saved to {}", store.path);
        return false;
    }
    // Held until the function returns, so no other process that takes the lock can save between
    // the reread and the write.
    const FolderLock lock(folder, lockWait);
    if (!lock.Held()) {
        Log::Errorf(
            "Preferences could not be saved to {}: another process has held its folder for {} s; "
            "the values stay in memory",
            store.path, lockWait.count());
        return false;
    }
    const PreferencesFile file = PreferencesFile::Read(store.path);
    // Returning here leaves the maps and the log untouched, ready for the next attempt.
    if (file.state == PreferencesFile::State::unreadable) {
        Log::Errorf("Preferences could not be saved: {} cannot be read and is left as it is",
                    store.path);
        return false;
    }
    if (file.state == PreferencesFile::State::readable) {
        // What the file holds now (another process may have saved since), with this process's
        // writes on top. Otherwise the memory is the best there is.
        store.ints = file.ints;
        store.floats = file.floats;
        // Replayed in the order they were made, so the last write to a key wins.
        for (const Write& write : store.unsaved)
            Apply(store, write);
    }
    // Worked out after the replay, because a change run there may itself call MarkDamaged.
    const bool damaged =
        file.state == PreferencesFile::State::readable && (!file.faults.empty() || store.damaged);
    if (damaged || file.state == PreferencesFile::State::corrupt ||
        file.state == PreferencesFile::State::folder) {
        const std::string kept = file.KeepAside(store.path);
        // Without a copy set aside, writing would destroy the only one, so the save stops and the
        // log stays.
        if (kept.empty()) {
            Log::Errorf("Preferences could not be saved: {} could not be kept aside first",
                        store.path);
            return false;
        }
        Log::Warningf("Preferences file {} was kept as {} before being rewritten", store.path,
                      kept);
    }
    Files::RemoveStaleTemporaries(store.path);
    if (!Files::WriteAtomic(store.path, PreferencesFile::Format(store.ints, store.floats))) {
        Log::Errorf("Preferences could not be saved to {}", store.path);
        return false;
    }
    // Reached only after a successful write; clearing earlier would lose these writes if the save
    // failed.
    store.unsaved.clear();
    store.damaged = false;
    return true;
}

std::string Preferences::FilePath() {
    return DataFolder::File("prefs.json");
}

void Preferences::Reload() {
    Loaded(true);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    // A key last written as a float is not in this map, so it gives the default, not a converted
    // value.
    return Find(Loaded().ints, key, defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Record(Loaded(), {std::string(key), value});
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Find(Loaded().floats, key, defaultValue);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // The file format has no place for it, and a reader would take the default anyway.
        Log::Warningf("Preference \"{}\" was not set: {} is not a finite number", key, value);
        return;
    }
    Record(Loaded(), {std::string(key), value});
}

bool Preferences::Save() {
    // Syncs even when nothing is unsaved, which also brings in what other processes have saved.
    return Update(nullptr);
}

bool Preferences::Update(std::function<void()> change) {
    Store& store = Loaded();
    // Set only while a change is running. A nested save would start a second Sync, which could
    // replay and clear the log while the outer one is still walking it. This refusal is not
    // counted in failedSaves.
    if (store.changing) {
        Log::Error("Preferences: a change asked for a save of its own; it was refused");
        return false;
    }
    // The key stays empty because a change may touch several. Recording runs it once on the values
    // in memory; Sync runs it again if the file is readable.
    if (change) Record(store, {std::string(), std::move(change)});
    const bool saved = Sync(store);
    if (!saved) ++failedSaves;
    return saved;
}

void Preferences::MarkDamaged(std::string_view key, std::string_view fault) {
    Store& store = Loaded();
    // Only the first fault is logged until a reread or a successful save clears the flag.
    if (store.damaged) return;
    store.damaged = true;
    Log::Warningf("Preferences file {}: \"{}\" {}; the file is kept aside at the next save",
                  store.path, key, fault);
}

void Preferences::Snapshot(std::map<std::string, int, std::less<>>& ints,
                           std::map<std::string, float, std::less<>>& floats) {
    const Store& store = Loaded();
    ints = store.ints;
    floats = store.floats;
}

int Preferences::FailedSaves() {
    return failedSaves;
}

}  // namespace engine
