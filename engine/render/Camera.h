#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

// An orthographic camera looking along +z at the game's plane. Its size is half the visible
// height in world units; the width follows the screen's aspect. Cameras draw in order of depth
// (lowest first); each clears to its background colour unless clearBackground is off, and draws
// the drawables whose object layer is in its culling mask.
// Screen points, as input reports them, are output pixels from the bottom-left corner with y up
// (drawing works in pixels from the top-left corner; WorldToScreenMatrix gives those).
class Camera : public Behaviour {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    bool clearBackground = true;
    int cullingMask = -1;

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera.
    static Camera* Main();

    // Width over height of what the camera draws into (the renderer's output).
    float Aspect() const;
    Vector2 ScreenSize() const;
    // World to drawing pixels (top-left origin, y down) for an output of this size; z is kept as
    // the distance along the view.
    Matrix4 WorldToScreenMatrix(Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The screen point's z is the distance in front of the camera, as in WorldToScreenPoint.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The visible world rectangle's half extents (size × aspect, size).
    Vector2 HalfExtents() const;

    static void Describe(FieldBuilder<Component>& f);

    // Cameras register with the renderer while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
