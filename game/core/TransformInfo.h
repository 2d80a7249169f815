#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

// A transform's local pose, copied from a transform; the two records below differ only in the
// order in which they put it back.
struct LocalPose {
    engine::Vector3 localPosition{0.0f};
    engine::Vector3 localScale{1.0f};
    engine::Quaternion localRotation = engine::IdentityRotation();

    LocalPose() = default;
    explicit LocalPose(const engine::Transform& t)
        : localPosition(t.LocalPosition()),
          localScale(t.LocalScale()),
          localRotation(t.LocalRotation()) {}

protected:
    template <class Record>
    static void DescribePose(engine::FieldBuilder<Record>& f) {
        using engine::Quaternion;
        using engine::Vector3;
        f.template Field<Record, Vector3>("localPosition", &Record::localPosition)
            .template Field<Record, Vector3>("localScale", &Record::localScale)
            .template Field<Record, Quaternion>("localRotation", &Record::localRotation);
    }
};

// Apply sets position, then scale, then rotation.
struct TransformInfo : LocalPose {
    using LocalPose::LocalPose;

    void Apply(engine::Transform& target) const {
        target.SetLocalPosition(localPosition);
        target.SetLocalScale(localScale);
        target.SetLocalRotation(localRotation);
    }
    static void Describe(engine::FieldBuilder<TransformInfo>& f) { DescribePose(f); }
};

// Apply sets position, then rotation, then scale.
struct TransformState : LocalPose {
    using LocalPose::LocalPose;

    void Apply(engine::Transform& t) const {
        t.SetLocalPosition(localPosition);
        t.SetLocalRotation(localRotation);
        t.SetLocalScale(localScale);
    }
    static void Describe(engine::FieldBuilder<TransformState>& f) { DescribePose(f); }
};

}  // namespace game
