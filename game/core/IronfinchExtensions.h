#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

// Scene-tree searches and small helpers shared by the stickman, outfits, props and menus.
class IronfinchExtensions {
public:
    // The first T on t's ancestors up to the root (on t itself too when includeSource). An
    // object without a parent gives none, even when it carries a T itself.
    template <class T>
    static T* GetComponentInParentRecursively(const engine::Transform* t, bool includeSource) {
        if (t == nullptr || t->Parent() == nullptr) return nullptr;
        for (const engine::Transform* at = includeSource ? t : t->Parent(); at != nullptr;
             at = at->Parent()) {
            if (T* found = at->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    static T* GetComponentInParentRecursively(const engine::Component& c, bool includeSource) {
        return GetComponentInParentRecursively<T>(&c.GetTransform(), includeSource);
    }

    // The T components of the object and its active children as the child search reports them,
    // followed once more by the object's own T when it has one.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenIncludeSelf(const engine::GameObject& object) {
        std::vector<T*> found = object.GetComponentsInChildren<T>();
        if (T* own = object.GetComponent<T>()) found.push_back(own);
        return found;
    }
    template <class T>
    static std::vector<T*> GetComponentsInChildrenIncludeSelf(const engine::Transform& t) {
        return GetComponentsInChildrenIncludeSelf<T>(t.GetGameObject());
    }

    // A touch exists and the first one has just ended or been cancelled.
    static bool GetTouchUp();
    // Destroys every direct child: at the end of the frame while the game runs, at once otherwise.
    static void DestroyAllChildren(engine::Transform& t);
    // (0, 0) for any interface rectangle.
    template <class Rect>
    static engine::Vector2 GetPosition(const Rect& /*rect*/) {
        return engine::Vector2(0.0f, 0.0f);
    }
};

}  // namespace game
