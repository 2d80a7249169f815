#pragma once

#include <cstdint>

#include <utility>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

class Graphic;
class UISystem;
class CanvasScaler;

// A root of interface elements drawn over the world in screen space. Canvases draw in ascending
// sortingOrder (the last one is on top); inside a canvas, elements draw in hierarchy order, so a
// later sibling covers an earlier one. A canvas inside another canvas is an ordinary element.
class Canvas : public Behaviour {
public:
    static void Describe(FieldBuilder<Component>& f);

    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsRootCanvas() const;
    // The nearest root canvas at or above this object.
    Canvas* RootCanvas();
    // Screen pixels per canvas unit, from the scaler on the canvas (1 without one).
    float ScaleFactor() const;
    // The canvas's size in canvas units: the screen divided by the scale factor.
    Vector2 Size() const;
    // How far the screen's safe area (UISystem::SafeArea) keeps the canvas's elements off its
    // edges, in canvas units: the left and bottom margins, then the right and top ones.
    std::pair<Vector2, Vector2> SafeMargins() const;
    // The graphics of the canvas's active objects in draw order; kept until an object tree
    // changes shape or an object is activated or deactivated.
    const std::vector<Graphic*>& GraphicsInDrawOrder() const;
    // The interface service of the canvas's engine.
    UISystem& System() const { return *system; }

private:
    friend class CanvasScaler;
    UISystem* system = nullptr;
    CanvasScaler* scaler = nullptr;
    struct KeptGraphics {
        bool made = false;
        std::uint64_t treeChanges = 0;
        std::uint64_t activationChanges = 0;
        std::vector<Graphic*> graphics;
    };
    mutable KeptGraphics kept;
};

enum class CanvasScaleMode { constant_pixel_size, scale_with_screen_size };
enum class ScreenMatchMode { match_width_or_height, expand, shrink };

// Scales a canvas so a layout made for referenceResolution fits any screen. With
// match_width_or_height, matchWidthOrHeight 0 keeps the reference width across the screen, 1 keeps
// the reference height, and values between blend the two (in log space, so 0.5 is fair to both).
class CanvasScaler : public Behaviour {
public:
    static void Describe(FieldBuilder<Component>& f);

    CanvasScaleMode uiScaleMode = CanvasScaleMode::scale_with_screen_size;
    Vector2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::match_width_or_height;
    float matchWidthOrHeight = 0.0f;
    // Used by constant_pixel_size.
    float scaleFactor = 1.0f;

    float ComputeScale(Vector2 screenSize) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::CanvasScaleMode,
                    {"constant_pixel_size", engine::CanvasScaleMode::constant_pixel_size},
                    {"scale_with_screen_size", engine::CanvasScaleMode::scale_with_screen_size});
WRECKWAY_ENUM_NAMES(engine::ScreenMatchMode,
                    {"match_width_or_height", engine::ScreenMatchMode::match_width_or_height},
                    {"expand", engine::ScreenMatchMode::expand},
                    {"shrink", engine::ScreenMatchMode::shrink});
