#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/Canvas.h"
#include "game/core/SinglentonBehaviour.h"

namespace game {

struct JumpEventParams {
    engine::Vector2 jumpDirection{0.0f};
    float jumpForce = 0.0f;
};

struct RunStartEventParams {
    float runForce = 0.0f;
};

// The input hub gameplay code may subscribe to (jumps, the run's start, a jump while running), and
// the conversion between screen pixels and the interface's reference resolution.
class InputManager : public SinglentonBehaviour<InputManager> {
public:
    std::vector<std::function<void(const JumpEventParams&)>> OnJumpInputEvent;
    std::vector<std::function<void(const RunStartEventParams&)>> OnRunStartInputEvent;
    std::vector<std::function<void(const JumpEventParams&)>> OnRunJumpInputEvent;

    // Subscribers are called in the order they subscribed.
    void TriggerJumpInputEvent(const JumpEventParams& params) const;
    void TriggerRunStartInputEvent(const RunStartEventParams& params) const;
    void TriggerRunJumpInputEvent(const JumpEventParams& params) const;

    // The first interface scaler of the loaded scenes, looked up once (none when there is none).
    engine::CanvasScaler* defaultCanvasScaler();
    // Reference units per screen pixel, along x and y; (1, 1) without a scaler.
    engine::Vector2 canvasToScreenModifier();
    engine::Vector2 GetCanvasPositionFromScreenPosition(engine::Vector2 screenPos);
    engine::Vector2 GetScreenPositionFromCanvasPosition(engine::Vector2 canvasPosition);
    static bool PointerIsOverUIElement();

    // The lookup with a given screen size (the renderer's output in the game).
    void LookUpScaler(engine::Vector2 screenSize);

private:
    engine::Ref<engine::CanvasScaler> _defaultCanvasScaler;
    bool scalerLookedUp = false;
    engine::Vector2 _canvasToScreenModifier{1.0f, 1.0f};
};

}  // namespace game
