#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// An action run on a pointer event. Copies of one action are the same action, so code can attach
// an action and later detach it again by the copy it kept.
class PointerEventAction {
public:
    using Function = std::function<void(engine::PointerEventData&)>;

    PointerEventAction() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, engine::PointerEventData&>>>
    PointerEventAction(F f) : function(std::make_shared<Function>(std::move(f))) {}

    void operator()(engine::PointerEventData& eventData) const {
        if (function && *function) (*function)(eventData);
    }
    explicit operator bool() const { return function != nullptr; }
    friend bool operator==(const PointerEventAction& a, const PointerEventAction& b) {
        return a.function == b.function;
    }
    std::size_t Hash() const { return std::hash<const void*>()(function.get()); }

private:
    std::shared_ptr<Function> function;
};

struct PointerEventActionHash {
    std::size_t operator()(const PointerEventAction& a) const { return a.Hash(); }
};

// Actions chained onto one event, run in the order they were added; the same action may be on a
// chain more than once.
using PointerEventChain = std::vector<PointerEventAction>;

enum class CustomButtonState { none = 0, hovered = 1, pressed = 2 };
enum class CustomButtonPressureState { released = 0, pressed = 1 };
enum class CustomButtonEventType {
    click = 0,
    pointer_down = 1,
    pointer_enter = 2,
    pointer_exit = 3,
    pointer_up = 4,
};

// A pointer-driven button whose press state code can poll every frame (a held gas control) and
// whose pointer events run actions that code attaches and detaches. While the pointer holds it,
// entering and leaving do not change its visual state; nothing resets the press when the button is
// hidden, so a button hidden while held reads as pressed until its pointer is lifted.
class CustomButton : public engine::Behaviour,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerUpHandler {
public:
    PointerEventChain OnPointerClickEvent;
    PointerEventChain OnPointerDownEvent;
    PointerEventChain OnPointerEnterEvent;
    PointerEventChain OnPointerExitEvent;
    PointerEventChain OnPointerUpEvent;
    std::unordered_map<PointerEventAction, CustomButtonEventType, PointerEventActionHash>
        cachedEventActions;
    CustomButtonState customButtonState = CustomButtonState::none;
    CustomButtonPressureState customButtonPressureState = CustomButtonPressureState::released;

    void AddEvent(CustomButtonEventType eventType, PointerEventAction action);
    void RemoveEvent(PointerEventAction action);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    PointerEventChain* ChainOf(CustomButtonEventType eventType);
};

// A button for trying out pointer handling: logs each event after handling it.
class TEMPCustomButton : public CustomButton {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace game
