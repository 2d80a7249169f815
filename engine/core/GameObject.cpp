/*
 * Implements scene tree nodes: creating them through the current engine, attaching components,
 * switching them on and off, and finding them by name or tag. Effective activity and the owning
 * scene are not stored per node but worked out by walking up the Transform parents. Attachments
 * and changes of effective activity are passed on to the current engine, except for objects in the
 * template store. Searches go the other way, down from the roots of the loaded scenes.
 */
#include "engine/core/GameObject.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    // The transform goes in first, so it is components[0]. The raw pointer stays valid when the
    // vector grows, as only the owning unique_ptr moves.
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject = this;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent && parent->GetGameObject().GetScene()
                       ? *parent->GetGameObject().GetScene()
                       : engine.ActiveScene();
    GameObject* object = engine.CreateObject(std::move(name), scene);
    if (parent) object->transform->SetParent(parent, false);
    return object;
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Errorf("A game object's layer must be in 0..31; {} was given to '{}'", value, name);
        return;
    }
    layer = value;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Effective activity is compared before and after: under an inactive parent both are false, so
    // the flag changes but the engine is not told.
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    if (was != now) RunActivation(now);
}

void GameObject::RunActivation(bool becameActive) {
    if (IsTemplate()) return;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return;
    if (becameActive) {
        engine->ActivateTree(*this);
    } else {
        engine->DeactivateTree(*this);
    }
}

Scene* GameObject::GetScene() const {
    // Only roots carry a scene pointer, so a child has to climb to its root to find it.
    const Transform* t = transform;
    while (t->Parent())
        t = t->Parent();
    return t->GetGameObject().scene;
}

bool GameObject::IsTemplate() const {
    const Scene* s = GetScene();
    return s != nullptr && s->IsTemplateStore();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // The owner and the list entry are set before OnAttached, so the engine receives a component
    // already reachable from its object.
    component->gameObject = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    if (!IsTemplate()) {
        if (Engine* engine = Engine::CurrentOrNull()) engine->OnAttached(*raw);
    }
    return raw;
}

namespace {
GameObject* FindIn(Transform& t, std::string_view name) {
    GameObject& go = t.GetGameObject();
    // An inactive object hides its whole subtree, so a match is active in the hierarchy too.
    if (!go.ActiveSelf()) return nullptr;
    if (go.GetName() == name) return &go;
    for (Transform* child : t.Children()) {
        if (GameObject* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}
void CollectTagged(Transform& t, std::string_view tag, std::vector<GameObject*>& out) {
    GameObject& go = t.GetGameObject();
    if (!go.ActiveSelf()) return;
    // A match does not end the descent; tagged descendants follow their ancestor in the result.
    if (go.CompareTag(tag)) out.push_back(&go);
    for (Transform* child : t.Children())
        CollectTagged(*child, tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        for (GameObject* root : scene->Roots()) {
            if (GameObject* found = FindIn(root->GetTransform(), name)) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        for (GameObject* root : scene->Roots())
            CollectTagged(root->GetTransform(), tag, out);
    }
    return out;
}

}  // namespace engine
