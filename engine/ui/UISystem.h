#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Types.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class DrawList;
class GameObject;

// How far the interface keeps off each edge of the screen, in screen pixels: a phone's notch and
// rounded corners (its safe area). Root canvases lay out in what is left.
struct SafeInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The interface's service: knows the screen size and the enabled canvases, keeps their layout
// written into the transforms, and draws them after the world.
class UISystem : public EngineSystem {
public:
    static UISystem& Current();

    // Screen pixels; the window (or the off-screen target) sets it. 1280 x 720 until then.
    Vector2 ScreenSize() const { return screenSize; }
    void SetScreenSize(Vector2 size);
    SafeInsets SafeArea() const { return safeArea; }
    // Negative or non-finite insets count as 0.
    void SetSafeArea(SafeInsets insets);

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Root canvases in draw order (ascending sortingOrder, then in the order they were enabled).
    std::vector<Canvas*> CanvasesInDrawOrder() const;

    // Writes every root canvas's layout into its elements' transforms.
    void SyncLayout();

    // Draws every root canvas, in order, into the list (the renderer's interface pass).
    void Draw(DrawList& list, Vector2 outputSize);

    void BeginFrame() override;
    void Render() override;
    // After input and before the event system (pointers meet this frame's layout), and before the
    // renderer (the layout is written when the interface pass draws).
    int Order() const override { return 50; }

private:
    void DrawTree(GameObject& object, DrawList& list, UIDrawContext context);
    int screenPass = 0;
    Vector2 screenSize{1280.0f, 720.0f};
    SafeInsets safeArea;
    std::vector<Canvas*> canvases;
};

}  // namespace engine
