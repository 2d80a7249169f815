/*
 * Computes world poses by walking up the parent chain and edits the tree of parents and children.
 * Only local position, rotation and scale are stored, so a moved parent shows in its descendants
 * at the next read with no cache to refresh, at the cost of one step per ancestor. The world
 * setters go the other way: they convert through the parent and store a local value. SetParent
 * joins both halves: it reads the world pose, relinks the node and writes the pose back under the
 * new parent. A node without a parent is listed in its scene's roots instead of in a children
 * list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace engine {

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized so that rounding or a scaled input does not build up as products are taken down
    // the chain.
    localRotation = glm::normalize(q);
}

Vector3 Transform::Position() const {
    if (parent == nullptr) return localPosition;
    return parent->TransformPoint(localPosition);
}

Quaternion Transform::Rotation() const {
    if (parent == nullptr) return localRotation;
    return parent->Rotation() * localRotation;
}

void Transform::SetPosition(const Vector3& p) {
    // Only the parent's inverse is applied, since this node's own rotation and scale do not affect
    // where its origin lies.
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parentWorld * local = q for local. Under a parent turned 90 degrees about Y, a world
    // turn of 90 degrees about Y is stored as no local turn.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    if (parent == nullptr) return localScale;
    // Multiplied per axis up the chain without regard to rotation: a scale of 3 under a parent of
    // 2 reads as 6.
    return parent->LossyScale() * localScale;
}

Vector3 Transform::LocalEulerAngles() const {
    // The engine:: prefix is needed because the member of the same name hides the free function.
    return engine::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation = Euler(degrees);
}
Vector3 Transform::EulerAngles() const {
    return engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

Vector3 Transform::Right() const {
    return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0, 0, 1);
}

Matrix4 Transform::LocalMatrix() const {
    // Builds translate * rotate * scale, so a point is scaled first and moved last, the same order
    // TransformPoint uses.
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    if (parent == nullptr) return LocalMatrix();
    return parent->LocalToWorldMatrix() * LocalMatrix();
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation * (localScale * p) + localPosition;
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes the outermost ancestor first, then this node's offset, rotation and scale. With no
    // parent, position x 10 and scale 2, a world x of 14 becomes (14 - 10) / 2 = 2.
    Vector3 inParent = parent ? parent->InverseTransformPoint(p) : p;
    Vector3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    // An axis scaled to zero has no inverse; it yields 0 rather than an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(Rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    // As TransformPoint but without the offset, so moving a node or its ancestors does not change
    // the result.
    Vector3 local = localRotation * (localScale * v);
    return parent ? parent->TransformVector(local) : local;
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent ? parent->InverseTransformVector(v) : v;
    Vector3 unrotated = glm::inverse(localRotation) * inParent;
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Walks from the new parent to its root. Meeting this node there would close a loop, and the
    // walks up the chain would then never end.
    for (Transform* t = newParent; t != nullptr; t = t->parent) {
        if (t == this) {
            Log::Error("Cannot make an object a child of itself or of its own descendant");
            return;
        }
    }
    GameObject& self = GetGameObject();
    Scene* oldScene = self.GetScene();
    Scene* newScene = newParent ? newParent->GetGameObject().GetScene() : nullptr;
    // Detaching keeps the node in its present scene, and a template stays in the template store. A
    // node that had no scene goes to the active one, or to none when there is no engine.
    if (newParent == nullptr) {
        newScene = oldScene;
        if (newScene == nullptr || newScene->IsTemplateStore()) {
            Engine* engine = Engine::CurrentOrNull();
            if (oldScene == nullptr && engine) newScene = &engine->ActiveScene();
        }
    }
    if (oldScene && newScene && oldScene->IsTemplateStore() != newScene->IsTemplateStore()) {
        Log::Error("Templates are instantiated, not reparented into a scene");
        return;
    }
    // Activity and world pose depend on the parent chain, so they are read before the links
    // change.
    const bool wasActive = self.ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    if (parent) {
        auto& siblings = parent->children;
        // The node must leave its old list before joining the new one, or it would be listed
        // twice.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (self.scene) {
        self.scene->RemoveRoot(&self);
        self.scene = nullptr;
    }
    parent = newParent;
    Engine::NoteTreeChanged();
    if (parent) {
        parent->children.push_back(this);
    } else if (newScene) {
        self.scene = newScene;
        newScene->roots.push_back(&self);
    }

    // The old world values are converted through the new parent, which is already linked here.
    // When this is skipped, the local values stand and the node moves with its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent) {
            const Vector3 ps = parent->LossyScale();
            auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            // World scale 2 under a parent of world scale 4 is stored as 0.5; a zero parent axis
            // stores 0.
            localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                          safeDiv(worldScale.z, ps.z)};
        } else {
            localScale = worldScale;
        }
    }
    const bool nowActive = self.ActiveInHierarchy();
    // Runs only when the move changed the effective state, such as going under an inactive parent,
    // and after the tree and pose are settled.
    if (wasActive != nowActive) self.RunActivation(nowActive);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        // Each pass matches one name among direct children, and the first match wins. For
        // "arm/hand" it finds "arm", drops four characters and looks for "hand" below it.
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->GetGameObject().GetName() == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this node and gives null, as does a name that is not found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this node, so a transform counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent == nullptr) {
        // Roots are ordered by their scene's list; a root in no scene reads as 0.
        const Scene* scene = GetGameObject().GetScene();
        if (scene == nullptr) return 0;
        auto it = std::find(scene->Roots().begin(), scene->Roots().end(), &GetGameObject());
        return static_cast<int>(it - scene->Roots().begin());
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The order of roots is not changed here.
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, when size counts the other siblings: with three children, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    Engine::NoteTreeChanged();
}

}  // namespace engine
