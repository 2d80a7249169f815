#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace game {

// A viewing aid for test scenes: while the secondary mouse button is held, the horizontal mouse
// movement turns the object about its Y axis.
class BasicRotation : public engine::Behaviour {
public:
    float speed = 5.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Update() override;
};

}  // namespace game
