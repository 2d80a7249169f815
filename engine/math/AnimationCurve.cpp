#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) {
    SetKeys(std::move(keyframes));
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keyframes) {
    keys.clear();
    for (const Keyframe& k : keyframes)
        AddKey(k);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

float AnimationCurve::WrapTime(float time) const {
    const float start = keys.front().time;
    const float end = keys.back().time;
    const float length = end - start;
    const WrapMode mode = time < start ? preWrapMode : postWrapMode;
    if (time >= start && time <= end) return time;
    if (!std::isfinite(time) || !(length > 0.0f)) return time < start ? start : end;
    switch (mode) {
        case WrapMode::clamp:
            return time < start ? start : end;
        case WrapMode::loop:
            return start + Mathf::Repeat(time - start, length);
        case WrapMode::ping_pong:
            return start + Mathf::PingPong(time - start, length);
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    time = WrapTime(time);

    // The segment [k0, k1] that holds the time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.end()) return keys.back().value;
    if (next == keys.begin()) return keys.front().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;

    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Tangents are slopes per second, so they scale by the span.
    const float dt = k1.time - k0.time;
    return Mathf::Hermite((time - k0.time) / dt, k0.value, dt * k0.outTangent, k1.value,
                          dt * k1.inTangent);
}

// ---------------------------------------------------------------------------------------------
// Content

namespace {

void ReadKey(const Json& v, Keyframe& key, ReadContext& ctx) {
    double d[4] = {0, 0, 0, 0};
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) {
            ctx.Fail("expected a key as [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (!detail::ReadNumber(v[i], d[i], ctx)) return;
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
            if (!detail::ReadNumber(it.value(), d[name - std::begin(names)], ctx)) return;
        }
        if (!v.contains("time") || !v.contains("value")) {
            ctx.Fail("a key needs a time and a value");
            return;
        }
    } else {
        ctx.Fail("expected a key, found " + detail::JsonTypeName(v));
        return;
    }
    key = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
           static_cast<float>(d[3])};
}

void ReadKeys(const Json& v, std::vector<Keyframe>& keys, ReadContext& ctx) {
    if (!v.is_array()) {
        ctx.Fail("expected a list of keys, found " + detail::JsonTypeName(v));
        return;
    }
    const std::string field = ctx.location.field;
    keys.resize(v.size());
    for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
        ctx.location.field = fmt::format("{}[{}]", field, i);
        ReadKey(v[i], keys[i], ctx);
    }
    ctx.location.field = field;
}

}  // namespace

void FieldTraits<AnimationCurve>::Read(const Json& v, AnimationCurve& out, ReadContext& ctx) {
    const size_t faultsBefore = ctx.Faults().size();
    std::vector<Keyframe> keys;
    AnimationCurve curve;
    if (v.is_array()) {
        ReadKeys(v, keys, ctx);
    } else if (v.is_object()) {
        const std::string field = ctx.location.field;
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

Json FieldTraits<AnimationCurve>::Write(const AnimationCurve& v, WriteContext& ctx) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys},
            {"preWrapMode", FieldTraits<WrapMode>::Write(v.preWrapMode, ctx)},
            {"postWrapMode", FieldTraits<WrapMode>::Write(v.postWrapMode, ctx)}};
}

}  // namespace engine
