/*
 * Drags a strip of buttons by pointer and lets it settle with one centred. Once inited is set,
 * each Update runs Calc: a press in the grab zone records anchors, held frames place the strip
 * from them, and letting go hands over to Release, which asks SnapTarget for a button and starts
 * the settle. Positions come from the concrete scroller's overrides, with x = 0 as the centre that
 * snapping and scaling measure from.
 */
#include "game/ui/LevelStripScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

void LevelStripScroller::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = LevelStripScroller;
    f.Field("scrollZone", &C::scrollZone)
        .Field("buttons", &C::buttons)
        .Field("offset", &C::offset)
        .Field("scaleModifier", &C::scaleModifier)
        .Field("selectedButtonMinDst", &C::selectedButtonMinDst)
        .Field("scaleChangeDst", &C::scaleChangeDst)
        .Field("animTime", &C::animTime)
        .Field("buttonSize", &C::buttonSize);
}

engine::Transform* LevelStripScroller::Strip() const {
    return GetGameObject().GetTransform().Parent();
}

void LevelStripScroller::Update() {
    if (inited) Calc();
}

int LevelStripScroller::SnapTarget(const std::vector<float>& buttonX, int selectedIndex,
                                   float selectedButtonMinDst) {
    // Release takes -1 as "leave the strip where it is".
    if (buttonX.empty()) return -1;
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(buttonX.size()); ++i) {
        if (std::abs(buttonX[static_cast<size_t>(i)]) <
            std::abs(buttonX[static_cast<size_t>(nearest)])) {
            nearest = i;
        }
    }
    if (nearest == selectedIndex) {
        const float x = buttonX[static_cast<size_t>(nearest)];
        const int last = static_cast<int>(buttonX.size()) - 1;
        if (x < -selectedButtonMinDst) nearest = std::max(0, nearest - 1);
        if (x > selectedButtonMinDst) nearest = std::min(last, nearest + 1);
    }
    return nearest;
}

float LevelStripScroller::ScaleAt(float x, float scaleModifier, float scaleChangeDst) {
    // With modifier 4 and distance 7.5, x = 0 gives 4, x = 3 gives 4 * 0.6 = 2.4, and from x =
    // 3.75 outward the clamp holds it at 2.
    return scaleModifier * std::clamp(1.0f - std::abs(x / scaleChangeDst), 0.5f, 1.0f);
}

bool LevelStripScroller::PointerOverSelected(engine::Vector2 p) const {
    if (!selected) return false;
    const engine::Vector2 c = ButtonPoint(*selected);
    const engine::Vector2 half = buttonSize * 0.5f;
    return std::abs(p.x - c.x) <= half.x && std::abs(p.y - c.y) <= half.y;
}

void LevelStripScroller::Calc() {
    engine::Vector2 p{0.0f};
    if (Strip() == nullptr || !PointerPoint(p)) return;
    const engine::Vector3 screen = engine::Input::MousePosition();

    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector2 centre = Here();
        if (std::abs(p.x - centre.x) <= scrollZone.x * 0.5f &&
            std::abs(p.y - centre.y) <= scrollZone.y * 0.5f) {
            // A new press takes the strip where it is, even in the middle of a settle.
            if (settle.IsRunning()) settle.Cancel();
            // Read after the cancel, so the drag starts from the strip's present place. With
            // offset 3 and a press at x 1, a pointer at 2.5 puts the strip at 4.5.
            offset = StripX();
            mouseStart = p;
            hold = true;
            pressScreen = engine::Vector2(screen.x, screen.y);
            pressOnSelected = PointerOverSelected(p);
        }
    }
    if (hold) {
        if (engine::Input::GetMouseButtonUp(0)) {
            hold = false;
            ScrollButton* clicked = nullptr;
            // Measured in screen coordinates, so the click threshold doesn't depend on the strip's
            // units. With a threshold of 10, a move of (6, 7) is a click (85 < 100) and (6, 8) is
            // not.
            const engine::Vector2 moved = engine::Vector2(screen.x, screen.y) - pressScreen;
            if (pressOnSelected && selected &&
                moved.x * moved.x + moved.y * moved.y <
                    selected->maxClickDragThreshold * selected->maxClickDragThreshold) {
                // Kept before Release, which may change selected.
                clicked = selected.Get();
            }
            Release();
            // Last: the click may load another scene.
            if (clicked != nullptr) clicked->Click();
            return;
        }
        DragStripTo(offset + (p.x - mouseStart.x));
    }
    // Runs without a hold too, so buttons keep resizing while the strip settles.
    for (const auto& button : buttons) {
        if (!button) continue;
        button->GetGameObject().GetTransform().SetLocalScale(
            engine::Vector3(ScaleAt(ButtonPoint(*button).x, scaleModifier, scaleChangeDst)));
    }
}

void LevelStripScroller::Release() {
    std::vector<float> xs;
    int selectedIndex = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // An empty slot keeps its place, so indices match buttons, but is too far off to be
        // nearest.
        xs.push_back(buttons[i] ? ButtonPoint(*buttons[i]).x : 1.0e30f);
        if (buttons[i] && buttons[i] == selected) selectedIndex = static_cast<int>(i);
    }
    const int target = SnapTarget(xs, selectedIndex, selectedButtonMinDst);
    if (target < 0 || !buttons[static_cast<size_t>(target)]) return;
    const float x = xs[static_cast<size_t>(target)];
    const float stripX = StripX();
    // Moving by -x brings the target to 0: with x = 1.2 and the strip at 5, it rests at 3.8, which
    // offset then holds.
    settle = SettleStripBy(-x);
    offset = stripX - x;
    selected = buttons[static_cast<size_t>(target)];
}

}  // namespace game
