#include "engine/platform/Preferences.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A bad entry costs only itself: the rest of the file still counts.
template <class Map, class Check>
void ReadSection(const Json& doc, const char* name, Map& out, const std::string& path,
                 Check&& check) {
    if (!doc.contains(name)) return;
    const Json& section = doc[name];
    if (!section.is_object()) {
        Log::Warningf("Preferences file {}: \"{}\" is not an object; its values are ignored", path,
                      name);
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (!check(it.value())) {
            Log::Warningf("Preferences file {}: {} value of \"{}\" is unreadable and is ignored",
                          path, name, it.key());
            continue;
        }
        out[it.key()] = it.value().template get<typename Map::mapped_type>();
    }
}

template <class Map, class V>
V Find(const Map& map, std::string_view key, V defaultValue) {
    auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

// A key holds one value: writing it as one type forgets it as the other.
template <class Mine, class Other, class V>
void Put(Mine& mine, Other& other, std::string_view key, V value) {
    if (auto it = other.find(key); it != other.end()) other.erase(it);
    mine.insert_or_assign(std::string(key), value);
}

}  // namespace

Preferences::Store& Preferences::Loaded() {
    static Store store;
    // The data folder may be chosen late (the runner's --data-dir): follow it.
    std::string path = FilePath();
    if (!store.loaded || store.path != path) {
        store.loaded = true;
        store.path = std::move(path);
        Read(store);
    }
    return store;
}

void Preferences::Read(Store& store) {
    store.ints.clear();
    store.floats.clear();
    if (!Files::Exists(store.path)) return;  // a fresh install
    const auto text = Files::Read(store.path);
    Json doc = text ? Json::parse(*text, nullptr, false) : Json();
    if (!text || doc.is_discarded() || !doc.is_object()) {
        // Keep the damaged file for whoever wants to look at it; the next save writes a new one.
        const std::string aside = store.path + ".corrupt";
        std::rename(store.path.c_str(), aside.c_str());
        Log::Errorf(
            "Preferences file {} is unreadable and was moved to {}; starting with empty "
            "preferences",
            store.path, aside);
        return;
    }
    ReadSection(doc, "int", store.ints, store.path, [](const Json& v) {
        if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
        }
        return false;
    });
    ReadSection(doc, "float", store.floats, store.path, [](const Json& v) {
        // Any number that rounds to a finite float: the largest float is saved in its shortest
        // form, "3.4028235e+38", a little above its exact value.
        const double largest = std::numeric_limits<float>::max();
        const double halfStep = std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        return v.is_number() && std::fabs(v.get<double>()) < largest + halfStep;
    });
}

std::string Preferences::FilePath() {
    return DataFolder::File("prefs.json");
}

void Preferences::Reload() {
    Store& store = Loaded();
    store.loaded = false;
    Loaded();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    return Find(Loaded().ints, key, defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Store& store = Loaded();
    Put(store.ints, store.floats, key, value);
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
    Store& store = Loaded();
    Put(store.floats, store.ints, key, value);
}

bool Preferences::Save() {
    const Store& store = Loaded();
    Json doc = {{"int", Json::object()}, {"float", Json::object()}};
    for (const auto& [key, value] : store.ints)
        doc["int"][key] = value;
    // Floats are written in their shortest exact form ("0.1", not "0.100000001490116").
    for (const auto& [key, value] : store.floats) {
        doc["float"][key] = Json::parse(fmt::format("{}", value));
    }
    const std::string folder = std::filesystem::path(store.path).parent_path().string();
    if (!Files::CreateDirectories(folder) || !Files::WriteAtomic(store.path, doc.dump(1))) {
        Log::Errorf("Preferences could not be saved to {}", store.path);
        return false;
    }
    return true;
}

}  // namespace engine
