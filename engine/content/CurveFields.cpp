// How curves are read from and written to content (the format is described in FieldTraits.inl).
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

// Gathers the numbers in d in the order time, value, in tangent, out tangent, and fills the key
// only once all have been read. Tangents left out stay 0, so [0.5, 2] becomes {0.5, 2, 0, 0}.
void ReadKey(const Json& v, Keyframe& key, ReadContext& ctx) {
    float d[4] = {0, 0, 0, 0};
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) {
            ctx.Fail("expected a key as [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (!detail::ReadFloat(v[i], d[i], ctx)) return;
        }
    } else if (v.is_object()) {
        static const char* const names[4] = {"time", "value", "inTangent", "outTangent"};
        for (auto it = v.begin(); it != v.end(); ++it) {
            const auto* name = std::find_if(std::begin(names), std::end(names),
                                            [&](const char* n) { return it.key() == n; });
            if (name == std::end(names)) {
                ctx.Fail("unknown key field \"" + it.key() + "\"");
                return;
            }
            // The position of the name in the list is also its slot in d, so both must keep the
            // same order.
            if (!detail::ReadFloat(it.value(), d[name - std::begin(names)], ctx)) return;
        }
        // Without this check a missing time or value would pass silently as 0.
        if (!v.contains("time") || !v.contains("value")) {
            ctx.Fail("a key needs a time and a value");
            return;
        }
    } else {
        ctx.Fail("expected a key, found " + detail::JsonTypeName(v));
        return;
    }
    key = {d[0], d[1], d[2], d[3]};
}

void ReadKeys(const Json& v, std::vector<Keyframe>& keys, ReadContext& ctx) {
    if (!v.is_array()) {
        ctx.Fail("expected a list of keys, found " + detail::JsonTypeName(v));
        return;
    }
    const std::string field = ctx.location.field;
    keys.resize(v.size());
    for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
        // A fault then names the exact key, such as "curve.keys[2]" for the third one.
        ctx.location.field = fmt::format("{}[{}]", field, i);
        ReadKey(v[i], keys[i], ctx);
    }
    // Restored after a bad key too, or later faults would be reported against this list element.
    ctx.location.field = field;
}

}  // namespace

// Builds a separate curve and hands it over only when no fault was added, so a bad curve leaves
// the old one whole. Fault counts are compared because the context may already hold faults from
// other fields.
void FieldTraits<AnimationCurve>::Read(const Json& v, AnimationCurve& out, ReadContext& ctx) {
    const size_t faultsBefore = ctx.Faults().size();
    std::vector<Keyframe> keys;
    AnimationCurve curve;
    // The short form gives keys only, so both wrap modes stay as a new AnimationCurve has them.
    if (v.is_array()) {
        ReadKeys(v, keys, ctx);
    } else if (v.is_object()) {
        const std::string field = ctx.location.field;
        // Every entry is optional here: an object without "keys" gives a curve with an empty key
        // list.
        for (auto it = v.begin(); it != v.end(); ++it) {
            ctx.location.field = field + "." + it.key();
            if (it.key() == "keys") {
                ReadKeys(it.value(), keys, ctx);
            } else if (it.key() == "preWrapMode") {
                FieldTraits<WrapMode>::Read(it.value(), curve.preWrapMode, ctx);
            } else if (it.key() == "postWrapMode") {
                FieldTraits<WrapMode>::Read(it.value(), curve.postWrapMode, ctx);
            } else {
                ctx.Fail("unknown field");
            }
        }
        ctx.location.field = field;
    } else {
        ctx.Fail("expected a curve (a list of keys or an object), found " +
                 detail::JsonTypeName(v));
    }
    if (ctx.Faults().size() != faultsBefore) return;
    curve.SetKeys(std::move(keys));
    out = std::move(curve);
}

// Writes the full object form with four numbers per key, which Read accepts, so tangents and wrap
// modes survive a copy.
Json FieldTraits<AnimationCurve>::Write(const AnimationCurve& v, WriteContext& ctx) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys},
            {"preWrapMode", FieldTraits<WrapMode>::Write(v.preWrapMode, ctx)},
            {"postWrapMode", FieldTraits<WrapMode>::Write(v.postWrapMode, ctx)}};
}

}  // namespace engine
