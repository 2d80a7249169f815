#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

// A snapshot of a transform's local pose. Apply sets position, then scale, then rotation.
struct TransformInfo {
    engine::Vector3 localPosition{0.0f};
    engine::Vector3 localScale{1.0f};
    engine::Quaternion localRotation = engine::IdentityRotation();

    TransformInfo() = default;
    explicit TransformInfo(const engine::Transform& t)
        : localPosition(t.LocalPosition()),
          localScale(t.LocalScale()),
          localRotation(t.LocalRotation()) {}

    void Apply(engine::Transform& target) const {
        target.SetLocalPosition(localPosition);
        target.SetLocalScale(localScale);
        target.SetLocalRotation(localRotation);
    }

    static void Describe(engine::FieldBuilder<TransformInfo>& f) {
        f.Field("localPosition", &TransformInfo::localPosition)
            .Field("localScale", &TransformInfo::localScale)
            .Field("localRotation", &TransformInfo::localRotation);
    }
};

// The same snapshot; Apply sets position, then rotation, then scale.
struct TransformState {
    engine::Vector3 localPosition{0.0f};
    engine::Vector3 localScale{1.0f};
    engine::Quaternion localRotation = engine::IdentityRotation();

    TransformState() = default;
    explicit TransformState(const engine::Transform& t)
        : localPosition(t.LocalPosition()),
          localScale(t.LocalScale()),
          localRotation(t.LocalRotation()) {}

    void Apply(engine::Transform& t) const {
        t.SetLocalPosition(localPosition);
        t.SetLocalRotation(localRotation);
        t.SetLocalScale(localScale);
    }

    static void Describe(engine::FieldBuilder<TransformState>& f) {
        f.Field("localPosition", &TransformState::localPosition)
            .Field("localScale", &TransformState::localScale)
            .Field("localRotation", &TransformState::localRotation);
    }
};

}  // namespace game
