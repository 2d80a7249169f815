/*
 * Copies an object in two stages: ObjectCloner makes a dormant copy in the template store, then
 * the copy's local pose is set and Place hands it over. The pose is written before Place, so it is
 * already in effect when the engine adopts the copy. Both overloads return null for an original
 * that is not living or a copy that could not be built.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ObjectCloner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

GameObject* Place(GameObject* clone, Transform* parent) {
    if (clone == nullptr) return nullptr;
    Engine& engine = Engine::Current();
    if (parent != nullptr && parent->GetGameObject().IsTemplate()) {
        // Copying into a template keeps the copy dormant.
        clone->GetTransform().SetParent(parent, false);
        return clone;
    }
    // With a parent no scene is named; a copy without one goes to the active scene.
    engine.Adopt(*clone, parent, parent ? nullptr : &engine.ActiveScene());
    return clone;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (!original.IsLiving()) {
        Log::Error("The object you want to instantiate is null or destroyed");
        return nullptr;
    }
    GameObject* clone = ObjectCloner::CloneDormant(original);
    if (clone == nullptr) return nullptr;
    Transform& t = clone->GetTransform();
    const Transform& source = original.GetTransform();
    // Otherwise the copy keeps the local pose it was cloned with, now taken relative to the new
    // parent.
    if (parent == nullptr || worldPositionStays) {
        Vector3 position = source.Position();
        Quaternion rotation = source.Rotation();
        if (parent != nullptr) {
            position = parent->InverseTransformPoint(position);
            // Undoes the parent's turn: with the parent at 90 degrees about an axis and the source
            // at 120 about the same one, the local turn is 30.
            rotation = glm::inverse(parent->Rotation()) * rotation;
        }
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return Place(clone, parent);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    if (!original.IsLiving()) {
        Log::Error("The object you want to instantiate is null or destroyed");
        return nullptr;
    }
    GameObject* clone = ObjectCloner::CloneDormant(original);
    if (clone == nullptr) return nullptr;
    Transform& t = clone->GetTransform();
    if (parent != nullptr) {
        t.SetLocalPosition(parent->InverseTransformPoint(position));
        t.SetLocalRotation(glm::inverse(parent->Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return Place(clone, parent);
}

}  // namespace engine
