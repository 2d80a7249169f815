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

    virtual void Draw(DrawContext& context) = 0;
    // The world rectangle covered (x, y minimum and maximum); drawables off camera are skipped.
    struct Bounds {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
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
