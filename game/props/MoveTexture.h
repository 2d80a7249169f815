#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace game {

// Scrolls the texture of its object's drawable (a conveyor belt, running water): the main
// texture moves `speed` of its width per second, a bump map (where the material has one) the
// other way and twice as fast upwards.
class MoveTexture : public engine::Behaviour {
public:
    float speed = 0.1f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Update() override;
    float Offset() const { return offset; }

private:
    float offset = 0.0f;
};

}  // namespace game
