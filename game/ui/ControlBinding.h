#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

// Wires the control on its object to methods of a window, by name, from content: a button's
// click, a held control's press and release, a slider's new value. The window's class lists the
// methods content may call; a name it lacks is logged when the control is used.
class ControlBinding : public engine::Behaviour {
public:
    // The object whose behaviours handle the messages.
    engine::Ref<engine::GameObject> target;
    std::string onClick;
    std::string onPointerDown;
    std::string onPointerUp;
    std::string onValueChanged;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;

private:
    void Send(const std::string& message, const nlohmann::json& argument) const;
};

}  // namespace game
