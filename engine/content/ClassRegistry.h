#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

// What content knows about a component class: its name, how to make one, its fields and the
// methods content may call by name.
struct ClassInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo<Component>> fields;
    std::map<std::string, std::function<void(Component&, const Json&)>, std::less<>> messages;
};

// Every component class that content can name. Classes register themselves from their .cpp with
// WRECKWAY_REGISTER_COMPONENT(Class); the class declares its fields once in a static Describe.
class ClassRegistry {
public:
    static ClassRegistry& Instance();

    template <class T>
    const ClassInfo& Register(std::string name) {
        ClassInfo info;
        info.name = std::move(name);
        info.type = std::type_index(typeid(T));
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        FieldBuilder<Component> builder;
        if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
        info.fields = std::move(builder.fields);
        info.messages = std::move(builder.messages);
        return Add(std::move(info));
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    const ClassInfo* Find(const Component& component) const { return Find(typeid(component)); }
    std::vector<std::string> Names() const;

private:
    const ClassInfo& Add(ClassInfo info);
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

// Calls a method named by content on every behaviour of the object that has one. True when at
// least one did. The argument is passed to methods that take one.
bool SendMessage(GameObject& object, std::string_view method, const Json& argument = nullptr);

}  // namespace engine

#define WRECKWAY_CONCAT_INNER(a, b) a##b
#define WRECKWAY_CONCAT(a, b) WRECKWAY_CONCAT_INNER(a, b)
// Registers a component class under its own name (or a given one) so content can create it.
#define WRECKWAY_REGISTER_COMPONENT(T)                                   \
    namespace {                                                          \
    [[maybe_unused]] const bool WRECKWAY_CONCAT(registered_, __LINE__) = \
        (::engine::ClassRegistry::Instance().Register<T>(#T), true);     \
    }
#define WRECKWAY_REGISTER_COMPONENT_AS(T, NAME)                          \
    namespace {                                                          \
    [[maybe_unused]] const bool WRECKWAY_CONCAT(registered_, __LINE__) = \
        (::engine::ClassRegistry::Instance().Register<T>(NAME), true);   \
    }
