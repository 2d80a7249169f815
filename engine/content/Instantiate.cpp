#include "engine/content/Instantiate.h"

namespace engine {
GameObject* Instantiate(const GameObject&, Transform*, bool) { return nullptr; }
GameObject* Instantiate(const GameObject&, const Vector3&, const Quaternion&, Transform*) { return nullptr; }
}  // namespace engine
