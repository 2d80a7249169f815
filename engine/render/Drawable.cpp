/*
 * Connects drawables to the renderer and projects their geometry. Enabling registers with the
 * renderer before OnShow runs; disabling removes before OnHide.
 */
#include "engine/render/Drawable.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

Affine2 DrawContext::PlaneOf(const Transform& transform) const {
    // Columns 0, 1 and 3 are the images of the x axis, y axis and origin; column 2 drops out
    // because plane points have z = 0.
    const Matrix4 m = worldToScreen * transform.LocalToWorldMatrix();
    return {Vector2(m[0]), Vector2(m[1]), Vector2(m[3])};
}

Vector2 DrawContext::ToScreen(const Vector3& world) const {
    return Vector2(worldToScreen * Vector4(world, 1.0f));
}

Drawable::Bounds Drawable::Bounds::OfRect(const Matrix4& m, Vector2 lo, Vector2 hi) {
    Bounds b = Empty();
    // All four corners are needed, since rotation can make any of them extreme: a quarter turn
    // takes (0,0)-(2,1) to (-1,0)-(0,2).
    for (Vector2 c : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
        b.Include(Vector2(m * Vector4(c, 0.0f, 1.0f)));
    }
    return b;
}

void Drawable::OnEnable() {
    Renderer::Current().Add(*this);
    OnShow();
}

void Drawable::OnDisable() {
    // The engine or its renderer may already be gone here, while OnHide must still run.
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (Renderer* renderer = engine->FindSystem<Renderer>()) renderer->Remove(*this);
    }
    OnHide();
}

void Drawable::Describe(FieldBuilder<Component>& f) {
    f.Field("sortingLayer", &Drawable::sortingLayer)
        .Field("sortingOrder", &Drawable::sortingOrder)
        .Field("material", &Drawable::material);
}

}  // namespace engine
