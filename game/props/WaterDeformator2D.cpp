/*
 * Makes a mesh surface bob where something falls in. Start keeps a copy of the vertices as the
 * rest shape; a splash pushes one vertex down and starts a routine that swings it and the vertices
 * after it in the list around that shape until they settle. Several splashes can run at once, and
 * they share the mesh, the per-vertex velocities and the maxed flag.
 */
#include "game/props/WaterDeformator2D.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace game {
namespace {

// Lets a vertex count as settled when it is close enough: 0.004 rounds to 0, while 0.006 rounds to
// 0.01.
float RoundToHundredths(float value) {
    return std::round(value * 100.0f) / 100.0f;
}

}  // namespace

void WaterDeformator2D::Describe(engine::FieldBuilder<engine::Component>& /*f*/) {}

void WaterDeformator2D::Start() {
    // Has to come before the copy below, because Vertices reads this reference.
    meshRenderer.Reset(GetGameObject().GetComponent<engine::MeshRenderer>());
    if (std::vector<engine::Vector3>* vertices = Vertices()) originalVertices = *vertices;
    // One velocity for each rest vertex, so a check against originalVertices.size() also keeps an
    // index inside velocities.
    velocities.assign(originalVertices.size(), 0.0f);
}

// Points into the renderer's own mesh, so writes show on the surface. Fetch it again after each
// wait, since the renderer may be gone by then.
std::vector<engine::Vector3>* WaterDeformator2D::Vertices() {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    return renderer != nullptr ? &renderer->mesh.vertices : nullptr;
}

void WaterDeformator2D::OnTriggerEnter2D(engine::Collider2D& other) {
    Splash(other.GetTransform().Position());
}

bool WaterDeformator2D::Splash(const engine::Vector3& worldPoint) {
    std::vector<engine::Vector3>* vertices = Vertices();
    // With an X scale of zero the transform cannot be inverted to bring the point into mesh space.
    if (vertices == nullptr || meshRenderer->GetTransform().LossyScale().x == 0.0f) return false;
    // The surface lies in the mesh's plane: nearness is measured there, whatever the depth.
    const engine::Vector3 local = meshRenderer->GetTransform().InverseTransformPoint(worldPoint);
    for (size_t k = 0; k < vertices->size() && k < originalVertices.size(); ++k) {
        const engine::Vector2 d = engine::Vector2((*vertices)[k]) - engine::Vector2(local);
        // Takes the first vertex in list order less than 1 local unit away, not the nearest one; a
        // vertex exactly 1 away is passed over.
        if (glm::dot(d, d) >= 1.0f) continue;
        (*vertices)[k].y -= 1.0f;
        StartRoutine(SplashRoutine(k));
        return true;
    }
    return false;
}

// Checks the same run of vertices that the splash moves, cut off at the end of the mesh. A missing
// mesh counts as at rest, which ends the routine.
bool WaterDeformator2D::AtRest(size_t k) {
    const std::vector<engine::Vector3>* vertices = Vertices();
    if (vertices == nullptr) return true;
    const size_t end = std::min({k + splashWidth, vertices->size(), originalVertices.size()});
    for (size_t n = k; n < end; ++n) {
        if (RoundToHundredths((*vertices)[n].y) != RoundToHundredths(originalVertices[n].y)) {
            return false;
        }
    }
    return true;
}

engine::Routine WaterDeformator2D::SplashRoutine(size_t k) {
    float force = 1.0f;
    float f = 1.0f;
    for (;;) {
        // The splash lasts until every vertex it moves is back at rest; stopping when the first
        // one is would leave its neighbours standing out of the surface.
        if (AtRest(k)) co_return;
        std::vector<engine::Vector3>* vertices = nullptr;
        for (size_t i = 0; i < splashWidth; ++i) {
            const size_t n = k + i;
            vertices = Vertices();
            // Near the end of the surface only the vertices that exist move.
            if (vertices != nullptr && n < vertices->size() && n < originalVertices.size()) {
                float& y = (*vertices)[n].y;
                const float rest = originalVertices[n].y;
                // The turning points are rest + f: from f = 1 the vertex rises to rest + 1, f
                // flips to -1, and once it has sunk to rest - 1, f becomes the current, weaker
                // force. maxed tells which way the swing is going.
                if (y >= rest + f && !maxed) {
                    f = -f;
                    maxed = true;
                } else if (y <= rest + f && maxed) {
                    f = std::abs(force);
                    maxed = false;
                }
                // Comes after the turning checks to override them: once the force is spent, the
                // target is the rest height itself. Falling by 0.8 a second from 1, that takes
                // about 1.2 seconds.
                if (force < 0.03f) f = 0.0f;
                // Aims at twice the turning height, so the vertex is still moving when it reaches
                // rest + f instead of creeping up to it.
                y = engine::Mathf::SmoothDamp(y, rest + 2.0f * f, velocities[n], 0.2f,
                                              engine::Time::DeltaTime());
            }
            force -= 0.8f * engine::Time::DeltaTime();
            // The wait sits inside the inner loop: each frame moves one vertex, and AtRest is
            // asked again only after a whole pass.
            co_await engine::WaitEndOfFrame{};
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::WaterDeformator2D, "WaterDeformator2D")
