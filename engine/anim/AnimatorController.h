#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A clip of a 1D blend, used fully at its threshold of the blend parameter.
struct BlendMotion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
};

// When a state has played to `exitTime` (normalized: 1 is the end of its clip), the layer
// cross-fades to the state `to` over `duration` seconds.
struct ExitTransition {
    std::string to;
    int toState = -1;
    float exitTime = 1.0f;
    float duration = 0.25f;
};

// A state of a layer: one clip, or a 1D blend of clips by a float parameter. It advances at
// `speed` times the parameter `speedParameter` when one is named.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string blendParameter;
    std::vector<BlendMotion> blend;  // sorted by threshold
    float speed = 1.0f;
    std::string speedParameter;
    bool loop = false;
    std::optional<ExitTransition> exit;

    bool IsBlend() const { return !blend.empty(); }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
};

// The states, layers, blends, exit transitions and float parameters of an animator: content read
// from JSON (the format is described in engine/anim/README.md) through
// Resources::Load<AnimatorController>("Animations/.../Controller").
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        float value = 0.0f;
    };

    // Null with `fault` set when the document is wrong or names a missing clip or state.
    static std::shared_ptr<AnimatorController> FromJson(const Json& document,
                                                        const std::string& file,
                                                        std::string& fault);
    static std::shared_ptr<AnimatorController> Load(const std::string& fullPath);

    const std::string& Name() const { return name; }
    const std::vector<AnimatorLayer>& Layers() const { return layers; }
    // Declared parameters with their starting values, in file order.
    const std::vector<Parameter>& Parameters() const { return parameters; }
    // Index of the state in the layer, or -1.
    int FindState(int layer, std::string_view state) const;
    // Every clip the states use, each once.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;

private:
    std::string name;
    std::vector<AnimatorLayer> layers;
    std::vector<Parameter> parameters;
};

}  // namespace engine
