#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/MoveTween.h"
#include "game/ui/ScrollButton.h"

namespace game {

// A strip of level buttons dragged sideways with the pointer. On release the strip settles with
// one button centred: the nearest, or its neighbour when the centred button was pulled far enough
// off centre. Buttons grow toward the centre. A press and release over the centred button that
// barely moves is its click. The strip is this object's parent. Where the strip stands (the
// scene's world, an interface) is up to the concrete scroller: every length below is in its units.
class LevelStripScroller : public engine::Behaviour {
public:
    engine::Vector2 mouseStart{0.0f};
    // The grab zone, centred on this object.
    engine::Vector2 scrollZone{20.0f, 6.0f};
    bool hold = false;
    engine::Ref<ScrollButton> selected;
    // In level order.
    std::vector<engine::Ref<ScrollButton>> buttons;
    float offset = 0.0f;
    float scaleModifier = 4.0f;
    float selectedButtonMinDst = 1.5f;
    float scaleChangeDst = 7.5f;
    float animTime = 0.7f;
    bool inited = false;
    // The extent of a button at full scale, for telling a press on the centred button.
    engine::Vector2 buttonSize{2.5f, 2.5f};

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Update() override;

    // The button whose x is nearest 0 (the first on ties), moved to its neighbour when it is
    // already the selected one and lies more than selectedButtonMinDst off centre.
    static int SnapTarget(const std::vector<float>& buttonX, int selectedIndex,
                          float selectedButtonMinDst);
    // The scale of a button at x off the centre.
    static float ScaleAt(float x, float scaleModifier, float scaleChangeDst);

protected:
    // The pointer in the strip's units; false when there is nothing to read it through.
    virtual bool PointerPoint(engine::Vector2& point) const = 0;
    // This object's position, in the strip's units.
    virtual engine::Vector2 Here() const = 0;
    // A button's position off the strip's centre line, in the strip's units.
    virtual engine::Vector2 ButtonPoint(const ScrollButton& button) const = 0;
    // The strip's x as the drag and the settle see it.
    virtual float StripX() const = 0;
    // Sets the strip's x where the drag puts it, keeping its height.
    virtual void DragStripTo(float x) = 0;
    // Moves the strip by dx over animTime seconds of real time, on top of anything else.
    virtual engine::TweenHandle SettleStripBy(float dx) = 0;
    engine::Transform* Strip() const;

private:
    void Calc();
    void Release();
    bool PointerOverSelected(engine::Vector2 point) const;

    engine::TweenHandle settle;
    engine::Vector2 pressScreen{0.0f};
    bool pressOnSelected = false;
};

}  // namespace game
