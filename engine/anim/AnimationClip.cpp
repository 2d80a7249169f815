/*
 * Turns JSON animation files into AnimationClip objects. Load reads and parses the text, then
 * FromJson fills plain document structs through their field descriptions, validates them and
 * builds the clip's bindings, sorted events and length. Failure at any stage travels as one fault
 * string and an empty result, and Load is the one that logs it. A static initializer at the end
 * registers Load for ".json" clips, so nothing here has to be called by hand to hook it up.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "engine/content/AnimatedProperty.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

WRECKWAY_ENUM_NAMES(engine::CurveInterpolation, {"hermite", engine::CurveInterpolation::hermite},
                    {"linear", engine::CurveInterpolation::linear},
                    {"constant", engine::CurveInterpolation::constant});

namespace engine {

// Wraps raw JSON so that it can have its own FieldTraits, which copy the value through unchanged.
// An event's argument may thus be a number, a string or a whole object.
struct EventArgument {
    Json value;
};

template <>
struct FieldTraits<EventArgument> {
    static void Read(const Json& v, EventArgument& out, ReadContext&) { out.value = v; }
    static Json Write(const EventArgument& a, WriteContext&) { return a.value; }
};

namespace {

struct CurveDocument {
    std::string path;
    std::string component;
    std::string property;
    // Applies when the document leaves the field out, in which case the keys keep their own
    // tangents.
    CurveInterpolation interpolation = CurveInterpolation::hermite;
    AnimationCurve keys;
    static void Describe(FieldBuilder<CurveDocument>& f) {
        f.Field("path", &CurveDocument::path)
            .Field("component", &CurveDocument::component)
            .Field("property", &CurveDocument::property)
            .Field("interpolation", &CurveDocument::interpolation)
            .Field("keys", &CurveDocument::keys);
    }
};

struct EventDocument {
    float time = 0.0f;
    std::string function;
    EventArgument argument;
    static void Describe(FieldBuilder<EventDocument>& f) {
        f.Field("time", &EventDocument::time)
            .Field("function", &EventDocument::function)
            .Field("argument", &EventDocument::argument);
    }
};

struct ClipDocument {
    float length = 0.0f;
    // Set by the length setter below, so that an explicit length of 0 can be told from no length
    // at all.
    bool hasLength = false;
    bool loop = false;
    std::vector<CurveDocument> curves;
    std::vector<EventDocument> events;
    static void Describe(FieldBuilder<ClipDocument>& f) {
        f.Property<ClipDocument, float>(
             "length", [](const ClipDocument& d) { return d.length; },
             [](ClipDocument& d, const float& v) {
                 d.length = v;
                 d.hasLength = true;
             })
            .Field("loop", &ClipDocument::loop)
            .Field("curves", &ClipDocument::curves)
            .Field("events", &ClipDocument::events);
    }
};

// Checks what the field reader cannot: known properties, keys present, times not negative.
void Validate(const ClipDocument& doc, ReadContext& ctx) {
    for (size_t i = 0; i < doc.curves.size(); ++i) {
        const CurveDocument& c = doc.curves[i];
        // Set before the checks so that a fault points at the offending entry, such as curves[2].
        ctx.location.field = fmt::format("curves[{}]", i);
        const std::string component =
            c.component.empty() ? AnimatedProperties::DefaultComponent(c.property) : c.component;
        // One fault at most per curve, with the missing property tested first because the later
        // messages quote it. The key check matters beyond the message: FromJson takes the last key
        // of each curve without testing for an empty list.
        if (c.property.empty()) {
            ctx.Fail("a curve names the property it drives");
        } else if (component.empty()) {
            ctx.Fail("property \"" + c.property + "\" needs its \"component\"");
        } else if (!AnimatedProperties::Exists(component, c.property)) {
            ctx.Fail("unknown property \"" + c.property + "\" of \"" + component + "\"");
        } else if (c.keys.Length() == 0) {
            ctx.Fail("a curve needs at least one key");
        }
    }
    for (size_t i = 0; i < doc.events.size(); ++i) {
        ctx.location.field = fmt::format("events[{}]", i);
        if (doc.events[i].function.empty()) ctx.Fail("an event names its \"function\"");
        if (doc.events[i].time < 0.0f) ctx.Fail("an event time is not negative");
    }
    ctx.location.field = "length";
    if (doc.hasLength && doc.length < 0.0f) ctx.Fail("the length is not negative");
    ctx.location.field.clear();
}

}  // namespace

void ApplyInterpolation(AnimationCurve& curve, CurveInterpolation interpolation) {
    // Hermite keys already carry the tangents they need.
    if (interpolation == CurveInterpolation::hermite) return;
    std::vector<Keyframe> keys = curve.Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (interpolation == CurveInterpolation::constant) {
            // Infinite slopes mark a step: the value holds until the next key, then jumps.
            keys[i].inTangent = keys[i].outTangent = std::numeric_limits<float>::infinity();
            continue;
        }
        // A Hermite segment whose two slopes equal its chord's slope is that straight line.
        auto slope = [&keys](size_t a) {
            // Two keys at the same time have no slope, so 0 is used instead of dividing by zero.
            const float span = keys[a + 1].time - keys[a].time;
            return span > 0.0f ? (keys[a + 1].value - keys[a].value) / span : 0.0f;
        };
        // Each side takes the slope of its own segment. For keys (0, 0), (2, 4) and (3, 1), the
        // middle key gets 2 coming in and -3 going out. The outer sides of the first and last key
        // have no segment and get 0.
        keys[i].inTangent = i > 0 ? slope(i - 1) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i) : 0.0f;
    }
    curve.SetKeys(std::move(keys));
}

// Returns null on failure, with only the first fault reported; on success the fault string is left
// alone.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& document,
                                                       const std::string& file,
                                                       std::string& fault) {
    ReadContext ctx(file);
    ClipDocument doc;
    FieldTraits<ClipDocument>::Read(document, doc, ctx);
    // Skipped when reading already failed, since the document may then be only partly filled.
    if (!ctx.Failed()) Validate(doc, ctx);
    if (ctx.Failed()) {
        fault = ctx.Faults().front();
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = file;
    clip->loop = doc.loop;
    float end = 0.0f;
    for (auto& c : doc.curves) {
        ClipBinding b;
        b.path = c.path;
        b.component =
            c.component.empty() ? AnimatedProperties::DefaultComponent(c.property) : c.component;
        b.property = c.property;
        // The active flag has no in-between: it switches at each key.
        const CurveInterpolation mode =
            b.property == "active" ? CurveInterpolation::constant : c.interpolation;
        // Moves the keys out of the document, so from here on only the binding's curve may be
        // read.
        b.curve = std::move(c.keys);
        ApplyInterpolation(b.curve, mode);
        end = std::max(end, b.curve.Keys().back().time);
        clip->bindings.push_back(std::move(b));
    }
    for (auto& e : doc.events) {
        clip->events.push_back({e.time, e.function, std::move(e.argument.value)});
        end = std::max(end, e.time);
    }
    // A stable sort keeps events that share a time in the order the document lists them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // A stated length wins even if keys or events lie beyond it. Otherwise the latest one decides:
    // a last key at 1.5 and an event at 2 give 2, and an empty clip gives 0.
    clip->length = doc.hasLength ? doc.length : end;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& fullPath) {
    std::string fault;
    auto document = ReadAnimationJson(fullPath, fault);
    std::shared_ptr<AnimationClip> clip;
    // If reading failed, the fault is already filled in and this step is skipped, so one error is
    // logged either way.
    if (document) clip = FromJson(*document, AnimationAssetName(fullPath), fault);
    if (!clip) Log::Error(fault);
    return clip;
}

std::optional<Json> ReadAnimationJson(const std::string& fullPath, std::string& fault) {
    const std::string name = AnimationAssetName(fullPath);
    auto text = Files::Read(fullPath);
    if (!text) {
        fault = name + ": missing file";
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {  // a syntax error, or a number past a double's range
        fault = name + ": bad JSON: " + e.what();
        return std::nullopt;
    }
}

std::string AnimationAssetName(const std::string& fullPath) {
    std::string name = fullPath;
    const std::string& root = Resources::ContentRoot();
    // The slash in the prefix keeps a sibling folder whose name merely begins like the root from
    // matching. With root "content", "content/Anim/Walk.json" becomes "Anim/Walk"; a path outside
    // the root loses only its extension.
    if (name.starts_with(root + "/")) name = name.substr(root.size() + 1);
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    return name;
}

namespace {
// The comma expression performs the registration and yields true, giving the constant a value so
// that the call runs during static initialization.
[[maybe_unused]] const bool clipLoader =
    (Resources::RegisterLoader<AnimationClip>({".json"}, &AnimationClip::Load), true);
}  // namespace

}  // namespace engine
