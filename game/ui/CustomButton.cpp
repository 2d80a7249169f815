/*
 * Turns pointer events into a pollable press state and runs the actions attached to each event.
 * AddEvent appends an action to the chain of its event and notes the event type in a map, so
 * RemoveEvent needs only the action to find the chain again. Each handler updates the state before
 * it runs its chain, so an action that reads the state sees the new one. Entering, pressing,
 * releasing and leaving give hovered, pressed, hovered, none.
 */
#include "game/ui/CustomButton.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {
namespace {
// Runs a copy of the chain, so an action may attach or detach actions while it runs.
void Run(const PointerEventChain& chain, engine::PointerEventData& eventData) {
    if (chain.empty()) return;
    // An action detached during the run is still called this time, and one attached waits for the
    // next event. The copy shares ownership of the functions, so detaching cannot destroy one that
    // is running.
    const PointerEventChain actions = chain;
    for (const PointerEventAction& action : actions)
        action(eventData);
}
}  // namespace

// Null only for a value outside the enum, which is why both callers test the result.
PointerEventChain* CustomButton::ChainOf(CustomButtonEventType eventType) {
    switch (eventType) {
        case CustomButtonEventType::click:
            return &OnPointerClickEvent;
        case CustomButtonEventType::pointer_down:
            return &OnPointerDownEvent;
        case CustomButtonEventType::pointer_enter:
            return &OnPointerEnterEvent;
        case CustomButtonEventType::pointer_exit:
            return &OnPointerExitEvent;
        case CustomButtonEventType::pointer_up:
            return &OnPointerUpEvent;
    }
    return nullptr;
}

void CustomButton::AddEvent(CustomButtonEventType eventType, PointerEventAction action) {
    if (PointerEventChain* chain = ChainOf(eventType)) chain->push_back(action);
    // The append comes first, so an action added twice to click runs twice per click. The map
    // holds one entry per action and keeps the event type of the first add.
    if (cachedEventActions.contains(action)) {
        engine::Log::Error("Same event action added!");
        return;
    }
    cachedEventActions.emplace(action, eventType);
}

void CustomButton::RemoveEvent(PointerEventAction action) {
    auto it = cachedEventActions.find(action);
    if (it == cachedEventActions.end()) return;
    if (PointerEventChain* chain = ChainOf(it->second)) {
        // One occurrence, the one added last.
        auto last = std::find(chain->rbegin(), chain->rend(), action);
        // A reverse iterator's base lies one element further on, hence the step before the
        // conversion: in the chain A, B, A the search stops at index 2, the erase takes index 2,
        // and A, B remains.
        if (last != chain->rend()) chain->erase(std::next(last).base());
    }
    cachedEventActions.erase(it);
}

void CustomButton::OnPointerClick(engine::PointerEventData& eventData) {
    Run(OnPointerClickEvent, eventData);
}

void CustomButton::OnPointerDown(engine::PointerEventData& eventData) {
    customButtonState = CustomButtonState::pressed;
    customButtonPressureState = CustomButtonPressureState::pressed;
    Run(OnPointerDownEvent, eventData);
}

void CustomButton::OnPointerEnter(engine::PointerEventData& eventData) {
    // A held button stays pressed here; only a released one turns hovered.
    if (customButtonPressureState == CustomButtonPressureState::released) {
        customButtonState = CustomButtonState::hovered;
    }
    Run(OnPointerEnterEvent, eventData);
}

void CustomButton::OnPointerExit(engine::PointerEventData& eventData) {
    if (customButtonPressureState == CustomButtonPressureState::released) {
        customButtonState = CustomButtonState::none;
    }
    Run(OnPointerExitEvent, eventData);
}

void CustomButton::OnPointerUp(engine::PointerEventData& eventData) {
    customButtonState = CustomButtonState::hovered;
    customButtonPressureState = CustomButtonPressureState::released;
    Run(OnPointerUpEvent, eventData);
}

// The base call updates the state and runs the actions before the line is logged. Clicks are not
// overridden, so they are handled without a log line.
void TEMPCustomButton::OnPointerDown(engine::PointerEventData& eventData) {
    CustomButton::OnPointerDown(eventData);
    engine::Log::Info("DOWN");
}

void TEMPCustomButton::OnPointerEnter(engine::PointerEventData& eventData) {
    CustomButton::OnPointerEnter(eventData);
    engine::Log::Info("ENTER");
}

void TEMPCustomButton::OnPointerExit(engine::PointerEventData& eventData) {
    CustomButton::OnPointerExit(eventData);
    // An exit while the pointer is still over the button itself is reported as a release.
    engine::Log::Info(eventData.CurrentRaycastObject() == &GetGameObject() ? "UP" : "EXIT");
}

void TEMPCustomButton::OnPointerUp(engine::PointerEventData& eventData) {
    CustomButton::OnPointerUp(eventData);
    engine::Log::Info("UP");
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CustomButton, "CustomButton")
WRECKWAY_REGISTER_COMPONENT_AS(game::TEMPCustomButton, "TEMPCustomButton")
