#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name, build index (-1 when it is not in the build list) and root objects in
// order. The engine also keeps two special scenes: the persistent one that survives scene loads,
// and the template store whose objects never run (content waiting to be instantiated).
class Scene {
public:
    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    const std::vector<GameObject*>& Roots() const { return roots; }
    bool IsLoaded() const { return loaded; }
    bool IsPersistent() const { return kind == Kind::persistent; }
    bool IsTemplateStore() const { return kind == Kind::templates; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    enum class Kind { regular, persistent, templates };
    Scene(std::string sceneName, int index, Kind sceneKind)
        : name(std::move(sceneName)), buildIndex(index), kind(sceneKind) {}
    void RemoveRoot(GameObject* root);

    std::string name;
    int buildIndex = -1;
    Kind kind = Kind::regular;
    bool loaded = true;
    std::vector<GameObject*> roots;
};

}  // namespace engine
