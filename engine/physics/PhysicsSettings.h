#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

// Scene content for the world's global settings, applied when the object wakes.
// layerCollisionMasks: entry n is the mask of layers that layer n collides with (missing
// entries keep every layer colliding).
class PhysicsSettings : public Behaviour {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int defaultSolverIterations = 6;
    int defaultSolverVelocityIterations = 1;
    float bounceThreshold = 2.0f;
    float defaultContactOffset = 0.01f;
    bool queriesHitTriggers = true;
    std::vector<long long> layerCollisionMasks;

    static void Describe(FieldBuilder<Component>& f);
    void Awake() override;
    void Apply() const;
};

}  // namespace engine
