/*
 * Gives the shared strip scroller its world-space side: where the pointer, this object and the
 * buttons are, and how the strip is moved. Start picks the initial button from the saved level.
 */
#include "game/ui/ScrollController.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Easing.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "game/services/PrefKeys.h"

namespace game {

void ScrollController::Describe(engine::FieldBuilder<engine::Component>& f) {
    LevelStripScroller::Describe(f);
}

void ScrollController::Start() {
    idex = engine::Preferences::GetInt(PrefKeys::levelSelected, PrefKeys::levelSelectedDefault);
    if (!buttons.empty()) {
        // A saved level 12 in a strip of 10 buttons becomes 9. With no buttons the clamp is
        // skipped, as its upper bound would fall below zero.
        idex = std::clamp(idex, 0, static_cast<int>(buttons.size()) - 1);
        selected = buttons[static_cast<size_t>(idex)];
    }
    inited = true;
}

bool ScrollController::PointerPoint(engine::Vector2& point) const {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the point is left unset, so callers must check the result before using
    // it.
    if (camera == nullptr) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::MousePosition());
    point = engine::Vector2(world.x, world.y);
    return true;
}

engine::Vector2 ScrollController::Here() const {
    const engine::Vector3 p = GetGameObject().GetTransform().Position();
    return {p.x, p.y};
}

engine::Vector2 ScrollController::ButtonPoint(const ScrollButton& button) const {
    const engine::Vector3 p = button.GetGameObject().GetTransform().Position();
    return {p.x, p.y};
}

float ScrollController::StripX() const {
    return Strip()->Position().x;
}

void ScrollController::DragStripTo(float x) {
    engine::Transform* strip = Strip();
    strip->SetLocalPosition(engine::Vector3(x, strip->LocalPosition().y, 0.0f));
}

engine::TweenHandle ScrollController::SettleStripBy(float dx) {
    // The move is additive, so dx is a distance and not a destination. It overshoots slightly
    // before settling, and runs even while game time is stopped.
    return engine::Tween::Move(
        Strip()->GetGameObject(), engine::Vector3(dx, 0.0f, 0.0f), animTime,
        {.ease = engine::Ease::out_back, .ignoreTimeScale = true, .additive = true});
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollController, "ScrollController")
