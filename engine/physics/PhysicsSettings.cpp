/*
 * Carries a scene's stored physics settings into the world-wide ones. Describe names the members
 * for content, and Awake calls Apply to push their values through Physics. A member changed after
 * that has no effect on the world until Apply runs again.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/content/ClassRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {

void PhysicsSettings::Describe(FieldBuilder<Component>& f) {
    f.Field("gravity", &PhysicsSettings::gravity)
        .Field("defaultSolverIterations", &PhysicsSettings::defaultSolverIterations)
        .Field("defaultSolverVelocityIterations", &PhysicsSettings::defaultSolverVelocityIterations)
        .Field("bounceThreshold", &PhysicsSettings::bounceThreshold)
        .Field("defaultContactOffset", &PhysicsSettings::defaultContactOffset)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("layerCollisionMasks", &PhysicsSettings::layerCollisionMasks);
}

void PhysicsSettings::Awake() {
    Apply();
}

void PhysicsSettings::Apply() const {
    Physics::SetGravity(gravity);
    Physics::SetDefaultSolverIterations(defaultSolverIterations);
    Physics::SetDefaultSolverVelocityIterations(defaultSolverVelocityIterations);
    Physics::SetBounceThreshold(bounceThreshold);
    Physics::SetDefaultContactOffset(defaultContactOffset);
    Physics::SetQueriesHitTriggers(queriesHitTriggers);
    // A mask has one bit per layer, so entries past 32 are ignored. With three entries only layers
    // 0 to 2 are set.
    for (size_t layer = 0; layer < layerCollisionMasks.size() && layer < 32; ++layer) {
        // The cast keeps the low 32 bits, so 4294967295 and -1 both select every layer.
        Physics::SetLayerCollisionMask(static_cast<int>(layer),
                                       static_cast<std::uint32_t>(layerCollisionMasks[layer]));
    }
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::PhysicsSettings, "PhysicsSettings")
