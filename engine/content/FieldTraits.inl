// Value types content can hold. Included by Fields.h.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/content/Resources.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

namespace detail {
std::string JsonTypeName(const Json& value);
bool ReadNumber(const Json& value, double& out, ReadContext& ctx);
// A finite number a float can hold.
bool ReadFloat(const Json& value, float& out, ReadContext& ctx);
// Resolves a reference value to a template root or defers an in-file reference.
void ReadObjectReference(const Json& value, ReadContext& ctx,
                         std::function<bool(Object*, std::string&)> assign,
                         std::function<Object*(GameObject&, int index)> pick);
Json WriteObjectReference(const Object* target, const GameObject* owner, int index,
                          WriteContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const Json& v, bool& out, ReadContext& ctx) {
        if (v.is_boolean()) {
            out = v.get<bool>();
        } else if (v.is_number_integer() && (v == 0 || v == 1)) {
            out = v.get<int>() != 0;
        } else {
            ctx.Fail("expected true or false, found " + detail::JsonTypeName(v));
        }
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

// A floating field may also hold "Infinity" or "-Infinity" (a joint that never breaks); JSON has
// no number for them, so they are written as those strings too.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        if constexpr (std::is_floating_point_v<T>) {
            if (v.is_string() && (v == "Infinity" || v == "-Infinity")) {
                out = v == "Infinity" ? std::numeric_limits<T>::infinity()
                                      : -std::numeric_limits<T>::infinity();
                return;
            }
        }
        if constexpr (std::is_same_v<T, float>) {
            detail::ReadFloat(v, out, ctx);
        } else {
            double d = 0;
            if (!detail::ReadNumber(v, d, ctx)) return;
            if constexpr (std::is_integral_v<T>) {
                if (std::trunc(d) != d) {
                    ctx.Fail(fmt::format("expected a whole number, found {}", d));
                    return;
                }
                // The largest value plus one is a power of two, which a double holds exactly.
                if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
                    d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                    ctx.Fail(fmt::format("{} is out of range", d));
                    return;
                }
            }
            out = static_cast<T>(d);
        }
    }
    static Json Write(const T& v, WriteContext&) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        }
        return v;
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& v, std::string& out, ReadContext& ctx) {
        if (v.is_string()) {
            out = v.get<std::string>();
        } else {
            ctx.Fail("expected a string, found " + detail::JsonTypeName(v));
        }
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& v, E& out, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        if constexpr (EnumNames<E>::defined) {
            if (v.is_string()) {
                for (const auto& [name, value] : EnumNames<E>::Names()) {
                    if (v.get<std::string>() == name) {
                        out = value;
                        return;
                    }
                }
                ctx.Fail("unknown value \"" + v.get<std::string>() + "\"");
                return;
            }
        }
        U u{};
        FieldTraits<U>::Read(v, u, ctx);
        if (!ctx.Failed()) out = static_cast<E>(u);
    }
    static Json Write(const E& v, WriteContext&) {
        if constexpr (EnumNames<E>::defined) {
            for (const auto& [name, value] : EnumNames<E>::Names()) {
                if (value == v) return name;
            }
        }
        return static_cast<std::underlying_type_t<E>>(v);
    }
};

// Vectors are arrays of numbers; a shorter array leaves the remaining components at zero.
template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const Json& v, V& out, ReadContext& ctx) {
        if (!v.is_array() || v.size() < 2 || v.size() > static_cast<size_t>(N)) {
            ctx.Fail(fmt::format("expected an array of 2 to {} numbers, found {}", N,
                                 detail::JsonTypeName(v)));
            return;
        }
        V result(0.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!detail::ReadFloat(v[i], result[static_cast<glm::length_t>(i)], ctx)) return;
        }
        out = result;
    }
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};

// Rotations are Euler angles in degrees: a number (about Z, the game's plane) or [x, y, z];
// [x, y, z, w] is a quaternion.
template <>
struct FieldTraits<Quaternion> {
    static void Read(const Json& v, Quaternion& out, ReadContext& ctx);
    static Json Write(const Quaternion& v, WriteContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static void Read(const Json& v, Color& out, ReadContext& ctx);
    static Json Write(const Color& v, WriteContext&);
};

// Curves: a list of keys, or an object with the keys and the wrap modes:
//   [[0, 0], [1, 2, 0.5, 0.5]]      keys as [time, value] or [time, value, inTangent, outTangent]
//   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...],
//    "preWrapMode": "clamp", "postWrapMode": "loop"}
template <>
struct FieldTraits<AnimationCurve> {
    static void Read(const Json& v, AnimationCurve& out, ReadContext& ctx);
    static Json Write(const AnimationCurve& v, WriteContext& ctx);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) {
            ctx.Fail("expected an array, found " + detail::JsonTypeName(v));
            return;
        }
        out.clear();
        out.resize(v.size());
        const std::string field = ctx.location.field;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.location.field = fmt::format("{}[{}]", field, i);
            FieldTraits<T>::Read(v[i], out[i], ctx);
        }
        ctx.location.field = field;
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v)
            a.push_back(FieldTraits<T>::Write(item, ctx));
        return a;
    }
};

template <class T>
requires DescribedRecord<T>
struct FieldTraits<T> {
    static const std::vector<FieldInfo<T>>& Fields() {
        static const std::vector<FieldInfo<T>> fields = [] {
            FieldBuilder<T> b;
            T::Describe(b);
            return b.fields;
        }();
        return fields;
    }
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        ReadFields(Fields(), out, v, ctx, "record");
    }
    static Json Write(const T& v, WriteContext& ctx) { return WriteFields(Fields(), v, ctx); }
};

// References to objects and components: "#id" or a path of names from the file's roots, in the
// same file; {"template": "Particles/Blood"} for a template; null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, ReadContext& ctx) {
        Ref<T>* target = &out;
        detail::ReadObjectReference(
            v, ctx,
            [target](Object* o, std::string& error) {
                if (o == nullptr) {
                    target->Reset();
                    return true;
                }
                T* t = dynamic_cast<T*>(o);
                if (t == nullptr) {
                    error = "the referenced object is not of the field's type";
                    return false;
                }
                target->Reset(t);
                return true;
            },
            [](GameObject& go, int index) -> Object* { return Pick(go, index); });
    }
    static Object* Pick(GameObject& go, int index);
    static Json Write(const Ref<T>& v, WriteContext& ctx);
};

// Assets: a content path loaded through Resources; null for none.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const Json& v, std::shared_ptr<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) {
            ctx.Fail("expected an asset path, found " + detail::JsonTypeName(v));
            return;
        }
        const std::string path = v.get<std::string>();
        out = Resources::Load<T>(path);
        if (out) {
            AssetPaths()[out.get()] = path;
        } else if (const char* fault = Resources::PathFault(path)) {
            ctx.Fail("\"" + path + "\": " + fault);
        } else if (Resources::HasFile<T>(path)) {
            ctx.Fail("\"" + path + "\" could not be loaded");
        } else {
            ctx.Fail("missing file \"" + path + "\"");
        }
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext&) {
        if (!v) return nullptr;
        auto it = AssetPaths().find(v.get());
        return it == AssetPaths().end() ? Json(nullptr) : Json(it->second);
    }
    // Which path each loaded asset came from, so that clones write the same path back.
    static std::unordered_map<const T*, std::string>& AssetPaths() {
        static std::unordered_map<const T*, std::string> paths;
        return paths;
    }
};

template <class Root>
void ReadFields(const std::vector<FieldInfo<Root>>& fields, Root& target, const Json& object,
                ReadContext& ctx, const char* kind) {
    if (!object.is_object()) {
        ctx.Fail(fmt::format("expected a {} (a JSON object), found {}", kind,
                             detail::JsonTypeName(object)));
        return;
    }
    const std::string outer = ctx.location.field;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        const FieldInfo<Root>* field = nullptr;
        for (const auto& f : fields) {
            if (f.name == it.key()) field = &f;
        }
        ctx.location.field = outer.empty() ? it.key() : outer + "." + it.key();
        if (field == nullptr) {
            ctx.Fail("unknown field");
            continue;
        }
        field->read(target, it.value(), ctx);
    }
    ctx.location.field = outer;
}

template <class Root>
Json WriteFields(const std::vector<FieldInfo<Root>>& fields, const Root& source,
                 WriteContext& ctx) {
    Json out = Json::object();
    for (const auto& f : fields)
        out[f.name] = f.write(source, ctx);
    return out;
}

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::WrapMode, {"clamp", engine::WrapMode::clamp},
                    {"loop", engine::WrapMode::loop}, {"ping_pong", engine::WrapMode::ping_pong});

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
Object* FieldTraits<Ref<T>>::Pick(GameObject& go, int index) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        return &go;
    } else {
        auto all = go.GetComponents<T>();
        if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
        return all[static_cast<size_t>(index)];
    }
}

template <class T>
Json FieldTraits<Ref<T>>::Write(const Ref<T>& v, WriteContext& ctx) {
    T* t = v.Get();
    if (t == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return detail::WriteObjectReference(t, t, 0, ctx);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        GameObject& owner = t->GetGameObject();
        auto all = owner.GetComponents<T>();
        int index = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == t) index = static_cast<int>(i);
        }
        return detail::WriteObjectReference(t, &owner, index, ctx);
    } else {
        return detail::WriteObjectReference(t, nullptr, 0, ctx);
    }
}

}  // namespace engine
