/*
 * Finds content files by path under one root, hands them to the loader registered for their asset
 * type and keeps what comes back. A load normalises the path, looks in the cache under type and
 * path, checks the path, then tries the registered extensions in order until a file exists.
 * Loaders, cache and root are shared by the whole process, so a type's loader has to be registered
 * before its first load. Templates go another way: SceneLoader builds them, and they are
 * remembered in a system of the current engine.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ContentFolder.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&)> load;
};

struct ResourceState {
    std::map<std::type_index, LoaderEntry> loaders;
    // The asset type is part of the key, so one path can hold one asset for each type that reads
    // it.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::string root;
    std::string rootFault;  // why no content could be used
    bool searched = false;
};

// Built on the first call, so a loader may be registered from another file's static initialiser
// without depending on initialisation order.
ResourceState& State() {
    static ResourceState state;
    return state;
}

// Templates belong to the engine whose template store holds them.
struct TemplateCache : EngineSystem {
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
};

// Drops leading slashes so that "/Sprites/a" and "Sprites/a" share one cache key. Other slashes
// stay as they are.
std::string Normalize(std::string_view path) {
    std::string p(path);
    while (!p.empty() && p.front() == '/')
        p.erase(p.begin());
    return p;
}

std::string StripExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The dot is part of the result (".png"), so loaders have to register their extensions with it or
// the comparisons here fail.
std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

}  // namespace

const std::string& Resources::ContentRoot() {
    ResourceState& s = State();
    // The search runs once, even if it finds nothing: root and fault then stay as they are until
    // SetContentRoot replaces them.
    if (!s.searched) {
        s.searched = true;
        ContentPlace found = ContentFolder::Find();
        s.root = std::move(found.root);
        s.rootFault = std::move(found.fault);
    }
    return s.root;
}

const std::string& Resources::ContentFault() {
    // Called for its side effect: the first search is what fills in rootFault.
    ContentRoot();
    return State().rootFault;
}

void Resources::SetContentRoot(std::string root) {
    ResourceState& s = State();
    // Marks the search as done, or the next ContentRoot call would overwrite the root set here.
    s.searched = true;
    s.rootFault.clear();
    // An archive is opened and mounted; a folder is taken as it is, there or not (a test's).
    if (Files::Exists(root)) {
        ContentPlace used = ContentFolder::Use(root);
        s.rootFault = std::move(used.fault);
    }
    s.root = std::move(root);
    // Cache keys are relative to the root, so assets of the old root would otherwise be served for
    // the same paths under the new one.
    ClearCache();
}

std::string Resources::FullPath(std::string_view path) {
    return ContentRoot() + "/" + Normalize(path);
}

void Resources::ClearCache() {
    State().cache.clear();
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader) {
    // Registering a type again replaces both its extensions and its loader.
    State().loaders[type] = {std::move(extensions), std::move(loader)};
}

const char* Resources::PathFault(std::string_view path) {
    size_t start = 0;
    // Compares whole segments: "a/../b" is refused, while "a..b" passes. The last segment sets end
    // to the path's size and start one past it, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") {
            return "the path climbs out of the content folder";
        }
        start = end + 1;
    }
    return nullptr;
}

std::string Resources::FindErased(std::type_index type, std::string_view path) {
    ResourceState& s = State();
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end() || PathFault(path) != nullptr) return {};
    const std::string key = Normalize(path);
    const std::string base = FullPath(key);
    // The path may already carry its extension.
    std::vector<std::string> candidates;
    for (const auto& ext : loader->second.extensions) {
        if (ExtensionOf(key) == ext) candidates.push_back(base);
    }
    // For "Sprites/a" with {".png", ".jpg"} this tries a.png and then a.jpg, so the registration
    // order decides between files that share a name.
    for (const auto& ext : loader->second.extensions)
        candidates.push_back(base + ext);
    for (const auto& candidate : candidates) {
        if (Files::Exists(candidate)) return candidate;
    }
    return {};
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    ResourceState& s = State();
    const std::string key = Normalize(path);
    // The key keeps an extension if the caller gave one, so "Sprites/a" and "Sprites/a.png" are
    // separate entries.
    auto cached = s.cache.find({type, key});
    if (cached != s.cache.end()) return cached->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Errorf("No loader for the asset type of \"{}\"", key);
        return nullptr;
    }
    if (const char* fault = PathFault(key)) {
        Log::Errorf("\"{}\": {}", key, fault);
        return nullptr;
    }
    const std::string file = FindErased(type, key);
    if (file.empty()) return nullptr;
    std::shared_ptr<void> asset = loader->second.load(file);
    // A failed load is not remembered: the next request runs the loader again.
    if (asset) s.cache[{type, key}] = asset;
    return asset;
}

bool Resources::HasLoaderFor(std::string_view extension) {
    for (const auto& [type, entry] : State().loaders) {
        for (const auto& ext : entry.extensions) {
            if (ext == extension) return true;
        }
    }
    return false;
}

bool Resources::LoadWithEveryLoader(std::string_view path) {
    const std::string key = Normalize(path);
    const std::string extension = ExtensionOf(key);
    // Stays true when no loader takes the extension. A failure does not stop the loop, so the
    // remaining loaders still run and can report their own faults.
    bool loaded = true;
    for (const auto& [type, entry] : State().loaders) {
        if (std::find(entry.extensions.begin(), entry.extensions.end(), extension) ==
            entry.extensions.end()) {
            continue;
        }
        if (LoadErased(type, key) == nullptr) loaded = false;
    }
    return loaded;
}

std::vector<std::string> Resources::ListErased(std::type_index type, std::string_view folder) {
    std::vector<std::string> names;
    auto loader = State().loaders.find(type);
    if (loader == State().loaders.end()) return names;
    for (const auto& file : Files::List(FullPath(folder))) {
        for (const auto& ext : loader->second.extensions) {
            if (ExtensionOf(file) == ext) {
                names.push_back(StripExtension(file));
                break;
            }
        }
    }
    return names;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index type,
                                                            std::string_view folder) {
    std::vector<std::shared_ptr<void>> out;
    const std::string prefix = Normalize(folder);
    for (const auto& name : ListErased(type, folder)) {
        // Listed names are relative to the folder, so the prefix is put back to form the same key
        // that Load would use for the asset. Assets that fail to load are left out.
        if (auto asset = LoadErased(type, prefix.empty() ? name : prefix + "/" + name)) {
            out.push_back(std::move(asset));
        }
    }
    return out;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    std::string fault;
    return LoadTemplate(path, fault);
}

GameObject* Resources::LoadTemplate(std::string_view path, std::string& fault) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        fault = "templates load only while an engine runs";
        return nullptr;
    }
    std::string key = Normalize(path);
    // "Templates/Ball.json" and "Templates/Ball" share one entry; the extension is added again for
    // the build.
    if (ExtensionOf(key) == ".json") key = StripExtension(key);
    auto& cache = engine->GetSystem<TemplateCache>().templates;
    auto it = cache.find(key);
    // An entry whose Ref tests false counts as a miss: the template is built again and the entry
    // overwritten.
    if (it != cache.end() && it->second) return it->second.Get();
    // Building can come back into this method for templates placed inside this one, so the inner
    // ones are cached before the outer.
    GameObject* root = SceneLoader::BuildTemplate(key + ".json", fault);
    if (root != nullptr) cache[key] = Ref<GameObject>(root);
    return root;
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<GameObject*> out;
    const std::string prefix = Normalize(folder);
    for (const auto& file : Files::List(FullPath(folder))) {
        if (ExtensionOf(file) != ".json") continue;
        const std::string name = StripExtension(file);
        // A template that cannot be built is skipped, so the result may be shorter than the
        // folder's list of JSON files.
        if (GameObject* t = LoadTemplate(prefix.empty() ? name : prefix + "/" + name)) {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
