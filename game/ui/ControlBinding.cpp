/*
 * Connects a control to methods named in content. Awake checks the non-empty names against the
 * target's behaviours, then attaches listeners to the button, custom button or slider on its own
 * object. The listeners go through Send, which reads the name and the target at the time of the
 * event, so a later change of either takes effect without attaching again. The check in Awake only
 * logs: a name that fails it is still attached and is logged again on each use.
 */
#include "game/ui/ControlBinding.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/ui/CustomButton.h"

namespace game {

void ControlBinding::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("target", &ControlBinding::target)
        .Field("onClick", &ControlBinding::onClick)
        .Field("onPointerDown", &ControlBinding::onPointerDown)
        .Field("onPointerUp", &ControlBinding::onPointerUp)
        .Field("onValueChanged", &ControlBinding::onValueChanged);
}

namespace {

// True when a behaviour of the object lists the method for content.
bool Handles(const engine::GameObject& object, const std::string& message) {
    for (const auto& c : object.Components()) {
        // A class the registry does not know gives null and counts as handling nothing.
        const engine::ClassInfo* info = engine::ClassRegistry::Instance().Find(*c);
        if (info != nullptr && info->messages.contains(message)) return true;
    }
    return false;
}

}  // namespace

void ControlBinding::Awake() {
    // The listeners capture this reference and test it before use, because the control can outlive
    // the binding.
    engine::Ref<ControlBinding> self(this);
    engine::GameObject& object = GetGameObject();
    // A misspelt method is reported as soon as the control is shown, not first when it is used.
    for (const std::string* message : {&onClick, &onPointerDown, &onPointerUp, &onValueChanged}) {
        if (message->empty()) continue;
        // A missing target is reported like a missing method; testing it first keeps the null from
        // being dereferenced.
        if (!target || !Handles(*target, *message)) {
            engine::Log::Errorf("{}: nothing handles \"{}\"", object.GetName(), *message);
        }
    }
    if (!onClick.empty()) {
        if (auto* button = object.GetComponent<engine::Button>()) {
            button->onClick.AddListener([self] {
                if (self) self->Send(self->onClick, nullptr);
            });
        } else if (auto* custom = object.GetComponent<CustomButton>()) {
            // Reached only when the object has no plain Button, so one click is never sent through
            // both kinds.
            custom->AddEvent(CustomButtonEventType::click, [self](engine::PointerEventData&) {
                if (self) self->Send(self->onClick, nullptr);
            });
        }
    }
    if (auto* custom = object.GetComponent<CustomButton>()) {
        if (!onPointerDown.empty()) {
            custom->AddEvent(CustomButtonEventType::pointer_down,
                             [self](engine::PointerEventData&) {
                                 if (self) self->Send(self->onPointerDown, nullptr);
                             });
        }
        if (!onPointerUp.empty()) {
            custom->AddEvent(CustomButtonEventType::pointer_up, [self](engine::PointerEventData&) {
                if (self) self->Send(self->onPointerUp, nullptr);
            });
        }
    }
    if (!onValueChanged.empty()) {
        if (auto* slider = object.GetComponent<engine::Slider>()) {
            // The new value goes along as a JSON number, where the button events pass JSON null.
            slider->onValueChanged.AddListener([self](float value) {
                if (self) self->Send(self->onValueChanged, value);
            });
        }
    }
}

void ControlBinding::Send(const std::string& message, const nlohmann::json& argument) const {
    engine::GameObject* receiver = target.Get();
    if (receiver == nullptr || !engine::SendMessage(*receiver, message, argument)) {
        engine::Log::Errorf("{}: nothing handles \"{}\"", GetGameObject().GetName(), message);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ControlBinding, "ControlBinding")
