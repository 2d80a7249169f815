#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

using Json = nlohmann::json;

class GameObject;
class Component;

// Where a field value is being read, for error messages: file, object path, field.
struct ContentLocation {
    std::string file;
    std::string objectPath;
    std::string field;
};

// Collects the faults of one content file, and the references that are resolved once every object
// of the file exists.
class ReadContext {
public:
    explicit ReadContext(std::string file) { location.file = std::move(file); }

    ContentLocation location;
    // "file: object path: field: message"; the first fault is the one reported.
    void Fail(const std::string& message);
    bool Failed() const { return !faults.empty(); }
    const std::vector<std::string>& Faults() const { return faults; }

    // A reference to an object in the same file, by "#id" or a '/' path from the file's root
    // objects; resolve runs after the whole file is built, with the object or null.
    void Defer(std::string reference, std::function<bool(GameObject*, std::string&)> resolve);
    // Direct pointers used when cloning live objects (references that leave the cloned tree).
    std::vector<Object*> pointers;
    // Content written by hand: field checks hold its values to what the engine can use. A copy of
    // live objects carries what code set, which the code's own setters already checked.
    bool authored = true;

    struct Deferred {
        std::string reference;
        ContentLocation location;
        std::function<bool(GameObject*, std::string&)> resolve;
    };
    std::vector<Deferred> deferred;

private:
    std::vector<std::string> faults;
};

// Writes fields back to JSON (cloning live objects goes through it).
class WriteContext {
public:
    // Maps an object inside the tree being written to its reference string; objects outside the
    // tree are written as pointers.
    std::function<std::optional<std::string>(const GameObject*)> pathOf;
    std::vector<Object*>* pointers = nullptr;
};

// How a value type is read from and written to content. Specialise for new value types.
template <class T, class Enable = void>
struct FieldTraits;

// Enumerations may name their members; otherwise they are read as integers.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
#define WRECKWAY_ENUM_NAMES(E, ...)                                                    \
    template <>                                                                        \
    struct engine::EnumNames<E> {                                                      \
        static constexpr bool defined = true;                                          \
        static const std::vector<std::pair<const char*, E>>& Names() {                 \
            static const std::vector<std::pair<const char*, E>> names = {__VA_ARGS__}; \
            return names;                                                              \
        }                                                                              \
    }

// One described field of a class or record: reads and writes it on an instance of Root.
template <class Root>
struct FieldInfo {
    std::string name;
    std::function<void(Root&, const Json&, ReadContext&)> read;
    std::function<Json(const Root&, WriteContext&)> write;
};

// Checks a field's value can be held to: null when the value passes, else what is wrong with it
// (the same words the setters log when code passes such a value).
const char* PositiveNumber(float value);
template <glm::length_t N>
const char* PositiveAxes(const glm::vec<N, float, glm::defaultp>& value) {
    for (glm::length_t i = 0; i < N; ++i) {
        if (PositiveNumber(value[i]) != nullptr)
            return "every axis must be a positive finite number";
    }
    return nullptr;
}

// Passed to a class's Describe function, which names each content field once:
//   static void Describe(engine::FieldBuilder<engine::Component>& f) {
//       Base::Describe(f);
//       f.Field("maxInstanceCount", &ScenePoolManager::maxInstanceCount);
//   }
template <class Root>
class FieldBuilder {
public:
    template <class Owner, class F>
    FieldBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Root, Owner> || std::is_same_v<Root, Owner>);
        FieldInfo<Root> info;
        info.name = name;
        info.read = [member](Root& root, const Json& value, ReadContext& ctx) {
            FieldTraits<F>::Read(value, static_cast<Owner&>(root).*member, ctx);
        };
        info.write = [member](const Root& root, WriteContext& ctx) {
            return FieldTraits<F>::Write(static_cast<const Owner&>(root).*member, ctx);
        };
        Replace(std::move(info));
        return *this;
    }
    // A field whose content value must pass a check (`PositiveNumber`, or the class's own): a
    // value that fails is refused with the check's words and the field keeps what it had.
    template <class Owner, class F, class Check>
    FieldBuilder& Field(const char* name, F Owner::*member, Check check) {
        Field(name, member);
        FieldInfo<Root>& info = Named(name);
        info.read = [member, check](Root& root, const Json& value, ReadContext& ctx) {
            F read = static_cast<Owner&>(root).*member;
            const size_t faults = ctx.Faults().size();
            FieldTraits<F>::Read(value, read, ctx);
            if (ctx.Faults().size() != faults) return;
            if (const char* fault = ctx.authored ? check(read) : nullptr) {
                ctx.Fail(std::string(fault) + "; " + value.dump() + " was refused");
                return;
            }
            static_cast<Owner&>(root).*member = read;
        };
        return *this;
    }
    // A field read and written through functions (for values kept behind setters).
    template <class Owner, class F>
    FieldBuilder& Property(const char* name, std::function<F(const Owner&)> get,
                           std::function<void(Owner&, const F&)> set) {
        FieldInfo<Root> info;
        info.name = name;
        info.read = [set](Root& root, const Json& value, ReadContext& ctx) {
            F v{};
            FieldTraits<F>::Read(value, v, ctx);
            set(static_cast<Owner&>(root), v);
        };
        info.write = [get](const Root& root, WriteContext& ctx) {
            return FieldTraits<F>::Write(get(static_cast<const Owner&>(root)), ctx);
        };
        Replace(std::move(info));
        return *this;
    }
    // A method content can call by name (scene messages and animation events).
    template <class Owner>
    FieldBuilder& Message(const char* name, void (Owner::*method)()) {
        messages[name] = [method](Root& root, const Json&) {
            (static_cast<Owner&>(root).*method)();
        };
        return *this;
    }
    template <class Owner, class Arg>
    FieldBuilder& Message(const char* name, void (Owner::*method)(Arg)) {
        using Value = std::decay_t<Arg>;
        messages[name] = [method](Root& root, const Json& arg) {
            Value v{};
            ReadContext ctx("message");
            FieldTraits<Value>::Read(arg, v, ctx);
            (static_cast<Owner&>(root).*method)(v);
        };
        return *this;
    }

    std::vector<FieldInfo<Root>> fields;
    std::map<std::string, std::function<void(Root&, const Json&)>, std::less<>> messages;

private:
    FieldInfo<Root>& Named(const char* name) {
        for (auto& f : fields) {
            if (f.name == name) return f;
        }
        return fields.back();
    }
    void Replace(FieldInfo<Root> info) {
        for (auto& f : fields) {
            if (f.name == info.name) {
                f = std::move(info);
                return;
            }
        }
        fields.push_back(std::move(info));
    }
};

// Plain records (settings structs) describe their fields the same way.
template <class T>
concept DescribedRecord = requires(FieldBuilder<T>& b) {
    T::Describe(b);
};

// Reads every key of a JSON object into the described fields of an instance; unknown keys fail.
template <class Root>
void ReadFields(const std::vector<FieldInfo<Root>>& fields, Root& target, const Json& object,
                ReadContext& ctx, const char* kind);

template <class Root>
Json WriteFields(const std::vector<FieldInfo<Root>>& fields, const Root& source, WriteContext& ctx);

}  // namespace engine

#include "engine/content/FieldTraits.inl"
