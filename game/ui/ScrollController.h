#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/MoveTween.h"
#include "game/ui/ScrollButton.h"

namespace game {

// The main menu's strip of level buttons in the scene's world, dragged sideways with the pointer
// (read through the main camera). On release the strip settles with one button centred: the
// nearest, or its neighbour when the centred button was pulled far enough off centre. Buttons grow
// toward the centre. A press and release over the centred button that barely moves is its click.
// The strip is this object's parent.
class ScrollController : public engine::Behaviour {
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
    int idex = 0;
    // The world extent of a button at full scale, for telling a press on the centred button.
    engine::Vector2 buttonSize{2.5f, 2.5f};

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void Update() override;

    // The button whose x is nearest 0 (the first on ties), moved to its neighbour when it is
    // already the selected one and lies more than selectedButtonMinDst off centre.
    static int SnapTarget(const std::vector<float>& buttonX, int selectedIndex,
                          float selectedButtonMinDst);
    // The scale of a button at world x.
    static float ScaleAt(float x, float scaleModifier, float scaleChangeDst);

private:
    void Calc();
    void Release();
    bool PointerOverSelected(engine::Vector2 worldPoint) const;
    engine::Transform* Strip() const;

    engine::TweenHandle settle;
    engine::Vector2 pressScreen{0.0f};
    bool pressOnSelected = false;
};

}  // namespace game
