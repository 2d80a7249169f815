/*
 * Passes input events on to their subscribers and converts positions between screen pixels and the
 * interface's reference resolution. The conversion factors are looked up on first use and kept, so
 * a later change of screen size has no effect until LookUpScaler is called again.
 */
#include "game/flow/InputManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace game {

// A subscriber must not add to or remove from this list while it runs, since that can invalidate
// the loop. An empty function in the list throws when called.
void InputManager::TriggerJumpInputEvent(const JumpEventParams& params) const {
    for (const auto& subscriber : OnJumpInputEvent)
        subscriber(params);
}

void InputManager::TriggerRunStartInputEvent(const RunStartEventParams& params) const {
    for (const auto& subscriber : OnRunStartInputEvent)
        subscriber(params);
}

void InputManager::TriggerRunJumpInputEvent(const JumpEventParams& params) const {
    for (const auto& subscriber : OnRunJumpInputEvent)
        subscriber(params);
}

void InputManager::LookUpScaler(engine::Vector2 screenSize) {
    // Set even if no scaler is found, so the scene is not searched on each conversion.
    scalerLookedUp = true;
    const auto scalers = engine::FindObjectsOfType<engine::CanvasScaler>();
    _defaultCanvasScaler.Reset(scalers.empty() ? nullptr : scalers.front());
    _canvasToScreenModifier = engine::Vector2(1.0f, 1.0f);
    if (_defaultCanvasScaler && screenSize.x > 0.0f && screenSize.y > 0.0f) {
        const engine::Vector2 reference = _defaultCanvasScaler->referenceResolution;
        // A reference width of 1920 on a screen 960 wide gives 2 units per pixel.
        _canvasToScreenModifier =
            engine::Vector2(reference.x / screenSize.x, reference.y / screenSize.y);
    }
}

engine::CanvasScaler* InputManager::defaultCanvasScaler() {
    if (!scalerLookedUp) LookUpScaler(engine::Renderer::Current().ScreenSize());
    return _defaultCanvasScaler.Get();
}

engine::Vector2 InputManager::canvasToScreenModifier() {
    // Called for its lookup, which fills the modifier.
    defaultCanvasScaler();
    return _canvasToScreenModifier;
}

engine::Vector2 InputManager::GetCanvasPositionFromScreenPosition(engine::Vector2 screenPos) {
    const engine::Vector2 m = canvasToScreenModifier();
    return {screenPos.x * m.x, screenPos.y * m.y};
}

engine::Vector2 InputManager::GetScreenPositionFromCanvasPosition(engine::Vector2 canvasPosition) {
    const engine::Vector2 m = canvasToScreenModifier();
    return {canvasPosition.x / m.x, canvasPosition.y / m.y};
}

bool InputManager::PointerIsOverUIElement() {
    return engine::EventSystem::Current().IsPointerOverInterface();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::InputManager, "InputManager")
