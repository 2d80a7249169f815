/*
 * Describes the fields of a hinge's settings and of a seat pose for content. The hinge table
 * serves both Read and Write in the header, so a field added to it is loaded and saved alike. A
 * pose binds its members directly, except its joints, which pass through a getter and a setter.
 */
#include "game/vehicles/VehiclePose.h"

#include <functional>

namespace engine {

const std::vector<FieldInfo<game::HingeJointSettings>>&
FieldTraits<game::HingeJointSettings>::Fields() {
    using S = game::HingeJointSettings;
    // Built once, on the first call; later calls return the same vector, so the reference stays
    // valid.
    static const std::vector<FieldInfo<S>> fields = [] {
        FieldBuilder<S> f;
        f.Field("anchor", &S::anchor)
            .Field("autoConfigureConnectedAnchor", &S::autoConfigureConnectedAnchor)
            .Field("axis", &S::axis)
            .Field("breakForce", &S::breakForce)
            .Field("breakTorque", &S::breakTorque)
            .Field("connectedAnchor", &S::connectedAnchor)
            .Field("connectedMassScale", &S::connectedMassScale)
            .Field("enablePreprocessing", &S::enablePreprocessing)
            .Field("enableCollision", &S::enableCollision)
            .Field("limits", &S::limits)
            .Field("massScale", &S::massScale)
            .Field("motor", &S::motor)
            .Field("spring", &S::spring)
            .Field("useLimits", &S::useLimits)
            .Field("useMotor", &S::useMotor)
            .Field("useSpring", &S::useSpring);
        return f.fields;
    }();
    return fields;
}

}  // namespace engine

namespace game {

void VehiclePose::Describe(engine::FieldBuilder<VehiclePose>& f) {
    using std::function;
    using List = std::vector<JointConnection>;
    f.Field("poseName", &VehiclePose::poseName)
        .Field("stickmanPoseName", &VehiclePose::stickmanPoseName)
        .Field("stickmanLocalPosition", &VehiclePose::stickmanLocalPosition)
        .Property<VehiclePose, List>(
            "jointConnections", function<List(const VehiclePose&)>([](const VehiclePose& p) {
                // An absent list is given out as an empty one, while the setter leaves it present
                // even when empty. Seating adds no joints in either case.
                return p.jointConnections.value_or(List{});
            }),
            function<void(VehiclePose&, const List&)>(
                [](VehiclePose& p, const List& list) { p.jointConnections = list; }));
}

}  // namespace game
