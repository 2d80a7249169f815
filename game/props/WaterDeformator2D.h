#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// A 2D water surface that dips where something falls in and wobbles back to rest. It sits on the
// water's object with the water's mesh and its 2D trigger.
class WaterDeformator2D : public engine::Behaviour {
public:
    // The mesh's vertices at rest, taken when the water starts.
    std::vector<engine::Vector3> originalVertices;
    // The wave's direction toggle, shared by every splash running on this water.
    bool maxed = false;
    // Each vertex's smoothing state. (One state shared by all vertices lets two neighbours moving
    // in opposite directions cancel each other's pull, and the surface freezes out of shape.)
    std::vector<float> velocities;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Dips the first vertex within a unit of the world point, if any, and starts its splash.
    // False when no vertex is that close.
    bool Splash(const engine::Vector3& worldPoint);

private:
    // A splash moves the vertex hit and the four after it.
    static constexpr size_t splashWidth = 5;
    engine::Routine SplashRoutine(size_t k);
    bool AtRest(size_t k);
    std::vector<engine::Vector3>* Vertices();

    engine::Ref<engine::MeshRenderer> meshRenderer;
};

}  // namespace game
