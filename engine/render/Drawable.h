#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

// What a drawable needs to draw itself under a camera.
struct DrawContext {
    DrawList& list;
    const Camera& camera;
    // World plane (x, y) to output pixels, and the same for any 3D point.
    Matrix4 worldToScreen{1.0f};
    Vector2 screenSize{0.0f};
    // Maps a drawable's own plane (its transform's local x and y) to output pixels.
    Affine2 PlaneOf(const Transform& transform) const;
    Vector2 ToScreen(const Vector3& world) const;
};

// The base of everything the renderer draws in the world: sprites, particles, meshes, texts.
// Drawn back to front by sorting layer, then order within it, then distance from the camera
// (larger z first), then the order they were enabled in. Disabled drawables and those on
// inactive objects are not drawn.
class Drawable : public Behaviour {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    Material material;

    // The drawable's own material (a value: changing it touches no other drawable).
    Material& GetMaterial() { return material; }
    // A colour times the material's colour.
    Color Tinted(const Color& c) const {
        return {c.r * material.color.r, c.g * material.color.g, c.b * material.color.b,
                c.a * material.color.a};
    }

    virtual void Draw(DrawContext& context) = 0;
    // The world rectangle covered (x, y minimum and maximum); drawables off camera are skipped.
    struct Bounds {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        // Holds nothing yet: the first Include sets it.
        static Bounds Empty() { return {Vector2(1e30f), Vector2(-1e30f)}; }
        void Include(Vector2 p) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        // A rectangle of the drawable's own plane, placed in the world by the matrix.
        static Bounds OfRect(const Matrix4& localToWorld, Vector2 lo, Vector2 hi);
    };
    virtual Bounds WorldBounds() const = 0;

    static void Describe(FieldBuilder<Component>& f);

    // Registration with the renderer; subclasses hook in through OnShow and OnHide.
    void OnEnable() final;
    void OnDisable() final;

protected:
    // The drawable was enabled (or its object activated), or disabled (or deactivated).
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    friend class Renderer;
    long long drawSequence = 0;
};

}  // namespace engine
