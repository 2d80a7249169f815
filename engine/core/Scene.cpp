#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>

namespace engine {

// From the back: a scene is torn down last root first, so each removal is found at once.
void Scene::RemoveRoot(GameObject* root) {
    const auto it = std::find(roots.rbegin(), roots.rend(), root);
    if (it != roots.rend()) roots.erase(std::next(it).base());
}

}  // namespace engine
