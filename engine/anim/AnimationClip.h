#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// How a clip curve moves between its keys.
enum class CurveInterpolation {
    hermite,   // cubic Hermite through the keys' own slopes (flat where a key gives none)
    linear,    // straight lines from key to key
    constant,  // each key's value holds until the next key
};

// Sets the keys' slopes for the interpolation: linear keys take the slopes of the lines on
// either side, constant keys step; hermite keys keep theirs.
void ApplyInterpolation(AnimationCurve& curve, CurveInterpolation interpolation);

// One curve of a clip and what it drives: a property of a component on the object at `path`
// below the animated object ("" is the animated object itself, "Arm/Hand" a grandchild).
struct ClipBinding {
    std::string path;
    std::string component;
    std::string property;
    AnimationCurve curve;
};

// At `time` seconds into the clip, the method `function` is called on the animated object's
// behaviours (the methods content may call, see SendMessage), with `argument` when it takes one.
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    Json argument;
};

// An animation clip: keyed curves on child transforms, colours and active flags, and events.
// Read from JSON content (the format is described in engine/anim/README.md) through
// Resources::Load<AnimationClip>("Animations/...").
class AnimationClip {
public:
    // Builds a clip from a parsed document; `file` names it in faults. Null with `fault` set
    // ("file: curves[2].keys[0]: expected a number, found a string") when the document is wrong.
    static std::shared_ptr<AnimationClip> FromJson(const Json& document, const std::string& file,
                                                   std::string& fault);
    // The Resources loader: reads and parses a file, logging the fault when there is one.
    static std::shared_ptr<AnimationClip> Load(const std::string& fullPath);

    const std::string& Name() const { return name; }
    float Length() const { return length; }
    bool Loop() const { return loop; }
    const std::vector<ClipBinding>& Bindings() const { return bindings; }
    // Sorted by time.
    const std::vector<ClipEvent>& Events() const { return events; }

private:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipBinding> bindings;
    std::vector<ClipEvent> events;
};

// Reads a content JSON file for the animation loaders; null (fault set) when it is missing or
// not JSON.
std::optional<Json> ReadAnimationJson(const std::string& fullPath, std::string& fault);
// The asset name of a file below the content folder: "Animations/Stickman/run".
std::string AnimationAssetName(const std::string& fullPath);

}  // namespace engine
