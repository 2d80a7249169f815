/*
 * Holds the table of component classes that content can name, and delivers messages through it.
 * Each ClassInfo is owned by the name map, while the type map points at the same record, so both
 * lookups give one answer. SendMessage finds a component's record by its runtime type and calls
 * the handler stored there.
 */
#include "engine/content/ClassRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

const ClassInfo& ClassRegistry::Add(ClassInfo info) {
    auto owned = std::make_unique<ClassInfo>(std::move(info));
    ClassInfo* raw = owned.get();
    // The raw pointer stays valid after the move below, because only ownership changes hands.
    byType[raw->type] = raw;
    byName[raw->name] = std::move(owned);
    return *raw;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName)
        names.push_back(name);
    // The hash map has no fixed order, so sorting keeps the list the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

bool SendMessage(GameObject& object, std::string_view method, const Json& argument) {
    bool handled = false;
    Ref<GameObject> self(&object);
    // Copy: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.Components())
        targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        // An earlier handler may have destroyed this component or the whole object.
        if (c == nullptr || !self) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b == nullptr) continue;
        // The lookup uses the exact runtime class: an unregistered subclass gets nothing, even if
        // its base is registered.
        const ClassInfo* info = ClassRegistry::Instance().Find(*c);
        if (info == nullptr) continue;
        auto it = info->messages.find(method);
        if (it == info->messages.end()) continue;
        it->second(*c, argument);
        handled = true;
    }
    return handled;
}

}  // namespace engine
