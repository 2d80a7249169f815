#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* root) {
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
}

}  // namespace engine
