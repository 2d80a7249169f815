#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

// Content by path, relative to the content folder and without extension ("Particles/Blood",
// "Sprites/Limbs/head"). Each asset type registers a loader with the extensions it reads; the
// first file found with one of them is loaded and cached. Templates are content objects held in
// the engine's template store, ready to be instantiated.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& fullPath)>;

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(
            std::type_index(typeid(T)), std::move(extensions),
            [loader](const std::string& path) -> std::shared_ptr<void> { return loader(path); });
    }

    // The asset, or null (logged) when no file of a registered extension exists or it fails.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
    // Whether a file of a registered extension is there for the path (whether it loads or not).
    template <class T>
    static bool HasFile(std::string_view path) {
        return !FindErased(std::type_index(typeid(T)), path).empty();
    }
    // Every asset of the type directly inside a folder, sorted by file name.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : LoadAllErased(std::type_index(typeid(T)), folder)) {
            out.push_back(std::static_pointer_cast<T>(p));
        }
        return out;
    }
    // Names (without extension) of the asset files of a type directly inside a folder.
    template <class T>
    static std::vector<std::string> List(std::string_view folder) {
        return ListErased(std::type_index(typeid(T)), folder);
    }

    // A template by path ("Templates/Stickman" reads content/Templates/Stickman.json), or null.
    static GameObject* LoadTemplate(std::string_view path);
    // The same; on failure `fault` says why, as the content that named the template reports it
    // ("missing file \"Templates/Ball\"", "template \"Templates/Ball\" is broken: ...").
    static GameObject* LoadTemplate(std::string_view path, std::string& fault);
    static std::vector<GameObject*> LoadAllTemplates(std::string_view folder);

    // The content folder, or the mounted content archive that reads as one, as
    // engine::ContentFolder finds it the first time it is asked for (see ContentFolder.h).
    static const std::string& ContentRoot();
    // Why no content could be found (one line), or empty.
    static const std::string& ContentFault();
    // A folder, or an archive (opened and mounted; ContentFault says when it cannot be used).
    static void SetContentRoot(std::string root);
    static std::string FullPath(std::string_view path);
    // Why a content path cannot be used (it climbs out of the content folder with ".."), or null.
    static const char* PathFault(std::string_view path);
    // Loads a file (a content path with its extension) with every loader registered for its
    // extension; false when one of them fails (the loader logs why). Checks content files that
    // nothing may name until the game runs, such as sounds.
    static bool LoadWithEveryLoader(std::string_view path);
    // Whether some loader reads files with this extension (".png").
    static bool HasLoaderFor(std::string_view extension);
    // Forgets cached assets (templates stay with their engine).
    static void ClearCache();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    // The file an asset of the type would be loaded from, or empty.
    static std::string FindErased(std::type_index type, std::string_view path);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type,
                                                            std::string_view folder);
    static std::vector<std::string> ListErased(std::type_index type, std::string_view folder);
};

}  // namespace engine
