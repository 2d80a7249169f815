/*
 * Supplies LevelStripScroller with positions and moves for a strip that lives on a canvas. The
 * pointer, this object and the buttons all pass through InFrame, so their points can be compared
 * directly, while StripX, DragStripTo and SettleStripBy work on the strip's anchored position.
 * Those three need an existing strip, since they use it without a null check.
 */
#include "game/ui/ScrollUIController.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScrollUIController::Describe(engine::FieldBuilder<engine::Component>& f) {
    LevelStripScroller::Describe(f);
}

void ScrollUIController::Start() {
    inited = true;
}

engine::RectTransform* ScrollUIController::StripRect() const {
    engine::Transform* strip = Strip();
    // Null both without a strip and when the strip has no RectTransform.
    return strip != nullptr ? engine::RectTransform::Find(strip->GetGameObject()) : nullptr;
}

engine::Vector2 ScrollUIController::InFrame(engine::Vector2 screen) const {
    engine::Vector2 origin{0.0f};
    engine::Transform* strip = Strip();
    if (strip != nullptr && strip->Parent() != nullptr) {
        const engine::Vector3 pivot = strip->Parent()->Position();
        origin = engine::Vector2(pivot.x, pivot.y);
    }
    float scale = 1.0f;
    if (auto* canvas = GetComponentInParent<engine::Canvas>()) {
        if (engine::Canvas* root = canvas->RootCanvas()) scale = root->ScaleFactor();
    }
    // Screen point (900, 500) with the pivot at (500, 400) and a scale factor of 2 gives (200,
    // 50). Without a canvas, or with a factor of 0, pixels count as units, which avoids a division
    // by zero.
    return (screen - origin) / (scale > 0.0f ? scale : 1.0f);
}

bool ScrollUIController::PointerPoint(engine::Vector2& point) const {
    if (StripRect() == nullptr) return false;
    const engine::Vector3 screen = engine::Input::MousePosition();
    point = InFrame(engine::Vector2(screen.x, screen.y));
    return true;
}

engine::Vector2 ScrollUIController::Here() const {
    const engine::Vector3 p = GetGameObject().GetTransform().Position();
    return InFrame(engine::Vector2(p.x, p.y));
}

engine::Vector2 ScrollUIController::ButtonPoint(const ScrollButton& button) const {
    const engine::Vector3 p = button.GetGameObject().GetTransform().Position();
    return InFrame(engine::Vector2(p.x, p.y));
}

float ScrollUIController::StripX() const {
    return StripRect()->AnchoredPosition().x;
}

void ScrollUIController::DragStripTo(float x) {
    engine::RectTransform* strip = StripRect();
    strip->SetAnchoredPosition(engine::Vector2(x, strip->AnchoredPosition().y));
}

engine::TweenHandle ScrollUIController::SettleStripBy(float dx) {
    // Being additive, dx is an offset from the present position, not a target. The out_back ease
    // runs a little past the end and returns, and the tween also plays while the time scale is 0.
    return engine::Tween::Move(Strip()->GetGameObject(), engine::Vector3(dx, 0.0f, 0.0f), animTime,
                               {.ease = engine::Ease::out_back,
                                .ignoreTimeScale = true,
                                .additive = true,
                                .space = engine::TweenSpace::anchored_position});
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollUIController, "ScrollUIController")
