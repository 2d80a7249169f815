/*
 * Converts between world positions and pixels for an orthographic camera, and keeps the camera in
 * the renderer's list while it is enabled. The point conversions share WorldToScreenMatrix, which
 * counts y from the top, and flip y on their side of it. Main searches the renderer's list, so a
 * disabled camera is not found.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    Renderer* renderer = engine->FindSystem<Renderer>();
    if (renderer == nullptr) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : renderer->Cameras()) {
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

Vector2 Camera::ScreenSize() const {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->GetSystem<Renderer>().ScreenSize();
    // With no current engine a fixed size stands in, so conversions still give usable numbers.
    return {1280.0f, 720.0f};
}

float Camera::Aspect() const {
    const Vector2 s = ScreenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    return {orthographicSize * Aspect(), orthographicSize};
}

Matrix4 Camera::WorldToScreenMatrix(Vector2 screen) const {
    const Transform& t = GetTransform();
    // The view ignores the camera's scale: only where it is and how it is turned.
    const Matrix4 view =
        glm::inverse(glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
    // The floor keeps the division below finite for a size of zero, and keeps a negative size from
    // turning the picture over.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    const float pixelsPerUnit = screen.y / (2.0f * size);
    Matrix4 toScreen(1.0f);
    toScreen[0][0] = pixelsPerUnit;
    toScreen[1][1] = -pixelsPerUnit;  // screen y runs down
    toScreen[3][0] = screen.x * 0.5f;
    // The camera's own position lands in the middle of the output. At 1280x720 and size 5 a unit
    // is 720 / 10 = 72 pixels, so a point one unit above the camera is drawn at (640, 288).
    toScreen[3][1] = screen.y * 0.5f;
    return toScreen * view;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector2 size = ScreenSize();
    Vector3 p(WorldToScreenMatrix(size) * Vector4(world, 1.0f));
    p.y = size.y - p.y;  // from the bottom
    return p;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 size = ScreenSize();
    // Undoes the flip in WorldToScreenPoint first, because the inverse matrix expects y from the
    // top.
    const Vector4 drawing(screen.x, size.y - screen.y, screen.z, 1.0f);
    return Vector3(glm::inverse(WorldToScreenMatrix(size)) * drawing);
}

void Camera::OnEnable() {
    Renderer::Current().Add(*this);
}

void Camera::OnDisable() {
    // Without a current engine or a renderer there is no list to leave, so disabling does nothing.
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (Renderer* renderer = engine->FindSystem<Renderer>()) renderer->Remove(*this);
    }
}

void Camera::Describe(FieldBuilder<Component>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("clearBackground", &Camera::clearBackground)
        .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Camera, "Camera")
