#pragma once

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

// Copies object trees through their content fields: the tree is written to content JSON and read
// back into the template store. References inside the tree point into the copy; references that
// leave it keep pointing where they did.
class ObjectCloner {
public:
    // A dormant copy (in the template store, no hooks run), or null with the fault logged.
    static GameObject* CloneDormant(const GameObject& original);
    // The content JSON of a tree; `pointers` receives the objects referenced from outside it.
    static Json Write(const GameObject& root, std::vector<Object*>& pointers);
};

}  // namespace engine
