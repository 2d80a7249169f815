/*
 * Drags the strip of level buttons with the pointer, settles it on one button after release and
 * scales the buttons by their distance from world x 0. Start picks the first selected button from
 * the saved level, and Calc then runs every frame. A press inside the zone records where the strip
 * and pointer were, a held pointer moves the strip by the difference, and letting go calls
 * Release. That method asks SnapTarget for a button, starts the tween toward it and makes it the
 * selected one.
 */
#include "game/ui/ScrollController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Easing.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "game/services/PrefKeys.h"

namespace game {

void ScrollController::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = ScrollController;
    f.Field("scrollZone", &C::scrollZone)
        .Field("buttons", &C::buttons)
        .Field("offset", &C::offset)
        .Field("scaleModifier", &C::scaleModifier)
        .Field("selectedButtonMinDst", &C::selectedButtonMinDst)
        .Field("scaleChangeDst", &C::scaleChangeDst)
        .Field("animTime", &C::animTime)
        .Field("buttonSize", &C::buttonSize);
}

void ScrollController::Start() {
    idex = engine::Preferences::GetInt(PrefKeys::levelSelected, PrefKeys::levelSelectedDefault);
    // The saved level may exceed the list: 7 with 4 buttons becomes 3. The empty check also
    // protects clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (!buttons.empty()) {
        idex = std::clamp(idex, 0, static_cast<int>(buttons.size()) - 1);
        selected = buttons[static_cast<size_t>(idex)];
    }
    inited = true;
}

engine::Transform* ScrollController::Strip() const {
    return GetGameObject().GetTransform().Parent();
}

void ScrollController::Update() {
    if (inited) Calc();
}

int ScrollController::SnapTarget(const std::vector<float>& buttonX, int selectedIndex,
                                 float selectedButtonMinDst) {
    if (buttonX.empty()) return -1;
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(buttonX.size()); ++i) {
        if (std::abs(buttonX[static_cast<size_t>(i)]) <
            std::abs(buttonX[static_cast<size_t>(nearest)])) {
            nearest = i;
        }
    }
    // The neighbour rule is for a drag that left the same button nearest. If another button is
    // already nearest, that one is the target.
    if (nearest == selectedIndex) {
        const float x = buttonX[static_cast<size_t>(nearest)];
        const int last = static_cast<int>(buttonX.size()) - 1;
        if (x < -selectedButtonMinDst) nearest = std::max(0, nearest - 1);
        if (x > selectedButtonMinDst) nearest = std::min(last, nearest + 1);
    }
    return nearest;
}

// The scale falls linearly from the centre and stops at half. With a modifier of 4 and a distance
// of 7.5, x = 0 gives 4, x = 1.5 gives 3.2, and x = 3.75 or beyond gives 2. scaleChangeDst must
// not be 0, as it is the divisor.
float ScrollController::ScaleAt(float x, float scaleModifier, float scaleChangeDst) {
    return scaleModifier * std::clamp(1.0f - std::abs(x / scaleChangeDst), 0.5f, 1.0f);
}

bool ScrollController::PointerOverSelected(engine::Vector2 p) const {
    if (!selected) return false;
    const engine::Vector3 c = selected->GetGameObject().GetTransform().Position();
    const engine::Vector2 half = buttonSize * 0.5f;
    return std::abs(p.x - c.x) <= half.x && std::abs(p.y - c.y) <= half.y;
}

void ScrollController::Calc() {
    engine::Camera* camera = engine::Camera::Main();
    engine::Transform* strip = Strip();
    if (camera == nullptr || strip == nullptr) return;
    // Both forms of the pointer are needed: dragging and hit tests work in world units, while the
    // click threshold is measured in screen units.
    const engine::Vector3 screen = engine::Input::MousePosition();
    const engine::Vector3 world = camera->ScreenToWorldPoint(screen);
    const engine::Vector2 p(world.x, world.y);

    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 centre = GetGameObject().GetTransform().Position();
        if (std::abs(p.x - centre.x) <= scrollZone.x * 0.5f &&
            std::abs(p.y - centre.y) <= scrollZone.y * 0.5f) {
            // A new press takes the strip where it is, even in the middle of a settle.
            if (settle.IsRunning()) settle.Cancel();
            // The drag is computed from these start values and not summed per frame, so no error
            // builds up. With offset -4 and a press at x = 1, a pointer at x = 3 puts the strip at
            // -2.
            offset = strip->LocalPosition().x;
            mouseStart = p;
            hold = true;
            pressScreen = engine::Vector2(screen.x, screen.y);
            pressOnSelected = PointerOverSelected(p);
        }
    }
    if (hold) {
        if (engine::Input::GetMouseButtonUp(0)) {
            hold = false;
            // Remembered apart from selected, because Release may replace selected before the
            // click is made.
            ScrollButton* clicked = nullptr;
            const engine::Vector2 moved = engine::Vector2(screen.x, screen.y) - pressScreen;
            // Squared lengths avoid a square root. With a threshold of 30, a move of (18, 24)
            // gives 900, which is not below 900, so it counts as a drag.
            if (pressOnSelected && selected &&
                moved.x * moved.x + moved.y * moved.y <
                    selected->maxClickDragThreshold * selected->maxClickDragThreshold) {
                clicked = selected.Get();
            }
            Release();
            // Last: the click may load another scene.
            if (clicked != nullptr) clicked->Click();
            return;
        }
        const engine::Vector3 local = strip->LocalPosition();
        strip->SetLocalPosition(engine::Vector3(offset + (p.x - mouseStart.x), local.y, 0.0f));
    }
    for (const auto& button : buttons) {
        if (!button) continue;
        engine::Transform& t = button->GetGameObject().GetTransform();
        t.SetLocalScale(engine::Vector3(ScaleAt(t.Position().x, scaleModifier, scaleChangeDst)));
    }
}

void ScrollController::Release() {
    std::vector<float> xs;
    int selectedIndex = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A missing button still takes a place, so that indices in xs match those in buttons; the
        // huge x keeps it from being nearest while a real button exists.
        xs.push_back(buttons[i] ? buttons[i]->GetGameObject().GetTransform().Position().x
                                : 1.0e30f);
        if (buttons[i] && buttons[i] == selected) selectedIndex = static_cast<int>(i);
    }
    const int target = SnapTarget(xs, selectedIndex, selectedButtonMinDst);
    // The target can still be a missing button, if it is the chosen neighbour or if all are
    // missing. The strip then stays where it was dropped and selected is unchanged.
    if (target < 0 || !buttons[static_cast<size_t>(target)]) return;
    // Not tested for null, because Calc has already checked the strip before calling Release.
    engine::Transform* strip = Strip();
    const float x = xs[static_cast<size_t>(target)];
    // The move is relative: a target at x = 1.2 shifts the strip by -1.2, which brings that button
    // to 0. The out_back ease runs slightly past the end and comes back.
    settle = engine::Tween::Move(
        strip->GetGameObject(), engine::Vector3(-x, 0.0f, 0.0f), animTime,
        {.ease = engine::Ease::out_back, .ignoreTimeScale = true, .additive = true});
    offset = strip->Position().x - x;
    selected = buttons[static_cast<size_t>(target)];
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollController, "ScrollController")
