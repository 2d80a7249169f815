/*
 * Turns JSON into checked numbers, object references, rotations and colours, and writes the last
 * three back. Readers report a bad value through ReadContext::Fail, which stamps it with the
 * context's current location, so callers must keep that location up to date. References to objects
 * by id or path cannot be settled while the file is still being built, so they are queued with
 * Defer and finished later by a stored function. The other reference forms are assigned at once.
 */
#include "engine/content/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

namespace engine {

// Empty parts are left out, so a fault with no object path reads "file: field: message".
void ReadContext::Fail(const std::string& message) {
    std::string where = location.file;
    if (!location.objectPath.empty()) where += ": " + location.objectPath;
    if (!location.field.empty()) where += ": " + location.field;
    faults.push_back(where + ": " + message);
}

void ReadContext::Defer(std::string reference,
                        std::function<bool(GameObject*, std::string&)> resolve) {
    // The location is copied because the context will have moved on to other fields by the time
    // the reference is resolved.
    deferred.push_back({std::move(reference), location, std::move(resolve)});
}

const char* PositiveNumber(float value) {
    // NaN fails the comparison, but infinity passes it and needs the second test.
    return value > 0.0f && std::isfinite(value) ? nullptr : "must be a positive finite number";
}

namespace detail {

std::string JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

// On a non-finite number out has already been overwritten, so callers must go by the return value.
bool ReadNumber(const Json& value, double& out, ReadContext& ctx) {
    if (!value.is_number()) {
        ctx.Fail("expected a number, found " + JsonTypeName(value));
        return false;
    }
    out = value.get<double>();
    if (!std::isfinite(out)) {
        ctx.Fail("expected a finite number");
        return false;
    }
    return true;
}

bool ReadFloat(const Json& value, float& out, ReadContext& ctx) {
    double d = 0;
    if (!ReadNumber(value, d, ctx)) return false;
    // The range is tested while the value is still a double, since converting one too large for a
    // float is undefined. For example, 1e39 is refused here and out keeps its value.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.Fail(fmt::format("{} is out of range for a float", d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

namespace {

// The first key of a reference's object form that the form does not have, or null.
const char* UnknownReferenceKey(const Json& value, std::initializer_list<const char*> keys) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) ==
            keys.end()) {
            // The pointer leads into the key stored in value, so it is good only while that JSON
            // lives.
            return it.key().c_str();
        }
    }
    return nullptr;
}

}  // namespace

// Pick chooses the object or component of the field's type on a GameObject, and assign stores it,
// returning false with a message if it cannot. Null, "$ptr" and "template" are handled before
// returning; a string or "ref" only queues the work, so the field is not yet set when this
// returns.
void ReadObjectReference(const Json& value, ReadContext& ctx,
                         std::function<bool(Object*, std::string&)> assign,
                         std::function<Object*(GameObject&, int index)> pick) {
    std::string error;
    if (value.is_null()) {
        assign(nullptr, error);
        return;
    }
    static constexpr const char* expected =
        "expected a reference (\"#id\", an object path, {\"ref\": path, \"index\": n}, "
        "{\"template\": path} or null), found ";
    if (!value.is_string() && !value.is_object()) {
        ctx.Fail(expected + JsonTypeName(value));
        return;
    }
    const bool pointer = value.is_object() && value.contains("$ptr");
    const bool placed = value.is_object() && value.contains("template");
    if (value.is_object()) {
        // Each form allows only its own keys, so {"template": path, "index": 1} is refused rather
        // than the index being ignored.
        const char* key = pointer  ? UnknownReferenceKey(value, {"$ptr"})
                          : placed ? UnknownReferenceKey(value, {"template"})
                                   : UnknownReferenceKey(value, {"ref", "index"});
        if (key != nullptr) {
            ctx.Fail(fmt::format("unknown key \"{}\" in a reference", key));
            return;
        }
    }
    if (pointer) {
        // Only copies of live objects point straight at objects outside the copied tree.
        const Json& slot = value["$ptr"];
        // The slot indexes ctx.pointers directly, so it must be unsigned and in range. With an
        // empty pointer list every slot is refused.
        if (!slot.is_number_unsigned() || slot.get<std::uint64_t>() >= ctx.pointers.size()) {
            ctx.Fail("\"$ptr\" names no object: such references belong to copies of live objects");
            return;
        }
        if (!assign(ctx.pointers[slot.get<size_t>()], error)) ctx.Fail(error);
        return;
    }
    if (placed) {
        if (!value["template"].is_string()) {
            ctx.Fail("a template reference names a content path");
            return;
        }
        const std::string path = value["template"].get<std::string>();
        std::string fault;
        GameObject* root = Resources::LoadTemplate(path, fault);
        if (root == nullptr) {
            ctx.Fail(fault);
            return;
        }
        // A template reference has no index, so it takes the first match.
        Object* target = pick(*root, 0);
        if (target == nullptr) {
            ctx.Fail("template \"" + path + "\" has no component of the field's type");
            return;
        }
        if (!assign(target, error)) ctx.Fail(error);
        return;
    }
    std::string reference;
    int index = 0;
    if (value.is_string()) {
        reference = value.get<std::string>();
    } else if (!value.contains("ref")) {
        ctx.Fail(expected + JsonTypeName(value));
        return;
    } else if (!value["ref"].is_string()) {
        ctx.Fail("\"ref\" names an object by \"#id\" or path, found " + JsonTypeName(value["ref"]));
        return;
    } else {
        reference = value["ref"].get<std::string>();
        if (value.contains("index")) {
            // Which of the object's components of the field's type, counting from 0.
            const Json& n = value["index"];
            // Bounded to int before the narrowing below: 3000000000 is refused, as is 1.0, which
            // JSON holds as a float. An unsigned value too big for 64 signed bits turns negative
            // and fails the test as well.
            if (!n.is_number_integer() || n.get<std::int64_t>() < 0 ||
                n.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                ctx.Fail("\"index\" counts components from 0, found " + n.dump());
                return;
            }
            index = n.get<int>();
        }
    }
    if (reference.empty() || reference == "#") {
        ctx.Fail("an empty reference (null means none)");
        return;
    }
    // Everything is captured by value because this runs after the reader has returned. Faults go
    // back through err, not ctx, which leaves reporting to whoever runs the queue.
    ctx.Defer(reference, [assign, pick, index](GameObject* go, std::string& err) {
        if (go == nullptr) {
            err = "dangling reference";
            return false;
        }
        Object* target = pick(*go, index);
        if (target == nullptr) {
            err = index == 0 ? "the referenced object has no component of the field's type"
                             : fmt::format(
                                   "the referenced object has no component {} of the "
                                   "field's type",
                                   index);
            return false;
        }
        return assign(target, err);
    });
}

// Prefers a path, which resolves to the matching object inside the new copy. Index 0 is written as
// a plain string and others as {"ref": path, "index": 2}, the two forms the reader accepts.
Json WriteObjectReference(const Object* target, const GameObject* owner, int index,
                          WriteContext& ctx) {
    if (owner != nullptr && ctx.pathOf) {
        if (auto path = ctx.pathOf(owner)) {
            if (index == 0) return *path;
            return Json{{"ref", *path}, {"index", index}};
        }
    }
    // With no path and no pointer list, the reference is written as null and so is lost.
    if (ctx.pointers == nullptr) return nullptr;
    ctx.pointers->push_back(const_cast<Object*>(target));
    // The number is the slot just filled, so the first pointer gives {"$ptr": 0}. The reader needs
    // the same list, in the same order, in its own context.
    return Json{{"$ptr", ctx.pointers->size() - 1}};
}

}  // namespace detail

void FieldTraits<Quaternion>::Read(const Json& v, Quaternion& out, ReadContext& ctx) {
    float d[4] = {0, 0, 0, 0};
    if (v.is_number()) {
        if (!detail::ReadFloat(v, d[0], ctx)) return;
        out = Euler(0, 0, d[0]);
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        ctx.Fail(
            "expected a rotation (degrees about Z, [x, y, z] degrees or [x, y, z, w]), found " +
            detail::JsonTypeName(v));
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!detail::ReadFloat(v[i], d[i], ctx)) return;
    }
    if (v.size() == 3) {
        out = Euler(d[0], d[1], d[2]);
    } else {
        // The constructor takes w first, while content lists it last.
        Quaternion q(d[3], d[0], d[1], d[2]);
        // Normalising divides by the length, which would give meaningless numbers near zero. Any
        // other length is accepted: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (glm::length(q) < 1e-6f) {
            ctx.Fail("a quaternion of length zero is not a rotation");
            return;
        }
        out = glm::normalize(q);
    }
}

// Uses the four-number form, so a rotation given in degrees comes back as a quaternion, without a
// detour through angles.
Json FieldTraits<Quaternion>::Write(const Quaternion& v, WriteContext&) {
    return Json::array({v.x, v.y, v.z, v.w});
}

void FieldTraits<Color>::Read(const Json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Checking every digit first matters because std::stoi throws on text that is not a
        // number.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto channel = [&](size_t i) {
                // Reads the two hex digits at i: in "#ff8000" the pair at 3 is 80, or 128, giving
                // 128 / 255, about 0.502.
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            };
            out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
            return;
        }
        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        ctx.Fail("expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), found " +
                 detail::JsonTypeName(v));
        return;
    }
    // Alpha starts at 1, so three numbers give an opaque colour. Values are not clamped: [2, 0, 0]
    // is kept as it is.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!detail::ReadFloat(v[i], c[i], ctx)) return;
    }
    out = Color(c[0], c[1], c[2], c[3]);
}

Json FieldTraits<Color>::Write(const Color& v, WriteContext&) {
    return Json::array({v.r, v.g, v.b, v.a});
}

}  // namespace engine
