#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class DrawList;
struct Affine2;
struct ScreenRect;

// What a graphic needs to draw itself: the output's height, to turn interface space (y up) into
// output pixels (y down).
struct UIDrawContext {
    float screenHeight = 0.0f;
    // The product of the CanvasGroup alphas above the graphic being drawn.
    float groupAlpha = 1.0f;

    // The element's own plane (canvas units, y up, origin at its rectangle's lower-left corner)
    // in output pixels.
    Affine2 Place(const RectTransform& rect) const;
    // The element's screen bounds in output pixels.
    ScreenRect ScreenBox(const RectTransform& rect) const;
    Vector2 ToOutput(Vector3 screenPoint) const {
        return {screenPoint.x, screenHeight - screenPoint.y};
    }
};

// Something an interface element draws (an image, a text). What reaches the screen is its colour,
// times the tint of the control it belongs to, with the colour's alpha multiplied by the renderer
// alpha (the one interface fades write) and by every enclosing CanvasGroup.
class Graphic : public Behaviour {
public:
    static void Describe(FieldBuilder<Component>& f);

    Color color = Color::White();
    // Whether the element takes pointer hits; hits go to the topmost raycast target.
    bool raycastTarget = true;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The renderer alpha, independent of the colour.
    float GetAlpha() const { return rendererAlpha; }
    void SetAlpha(float alpha);
    // Set by buttons and other controls for their hover and press feedback.
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

    // Cross-fades the colour's alpha from its current value to target over duration seconds, in
    // real time when ignoreTimeScale is set. Zero duration, or an inactive element, sets it at
    // once.
    void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    bool IsCrossFading() const { return fade.running; }

    // The alpha the element is drawn with, after the renderer alpha and the groups.
    float EffectiveAlpha() const;
    Color DrawColor() const;
    // The drawn colour when the groups' alpha is already known (the draw pass carries it down).
    Color DrawColor(float groupAlpha) const;

    RectTransform* GetRectTransform() const;
    // The root canvas the element draws on, or none.
    Canvas* GetCanvas() const;
    // Whether a screen point hits the element: inside its rectangle and every enclosing mask.
    virtual bool HitTest(Vector2 screenPoint) const;
    // Records the graphic's triangles.
    virtual void Draw(DrawList& /*list*/, const UIDrawContext& /*context*/) const {}

protected:
    Graphic() = default;

private:
    struct AlphaFade {
        bool running = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool ignoreTimeScale = false;
    };
    float rendererAlpha = 1.0f;
    Color tint = Color::White();
    AlphaFade fade;
    Ref<RectTransform> rect;
};

// The alpha of every graphic below it, and whether they take pointers and let controls work.
// Groups nest by multiplying, unless one ignores its parents.
class CanvasGroup : public Behaviour {
public:
    static void Describe(FieldBuilder<Component>& f);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnDestroy() override;

    // The combined group alpha at an object (1 without groups).
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

// Clips the graphics below it to its rectangle, for drawing and for pointer hits (a scroll view's
// viewport).
class RectMask2D : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // The screen rectangle the masks above an object leave visible; false when none applies.
    static bool ClipRectAt(const GameObject& object, Rect& clip);
};

}  // namespace engine
