/*
 * Turns an object with the mouse, frame by frame, while button 1 is held.
 */
#include "game/props/BasicRotation.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"

namespace game {

void BasicRotation::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("speed", &BasicRotation::speed);
}

void BasicRotation::Update() {
    if (!engine::Input::GetMouseButton(1)) return;
    engine::Transform& t = GetTransform();
    const float degrees = engine::Input::GetAxis("Mouse X") * speed;
    // Multiplying on the right turns about the object's own Y axis, even when tilted. An axis
    // value of 0.5 at speed 5 gives 2.5 degrees.
    t.SetLocalRotation(t.LocalRotation() *
                       engine::AngleAxis(degrees, engine::Vector3(0.0f, 1.0f, 0.0f)));
}

WRECKWAY_REGISTER_COMPONENT(BasicRotation)

}  // namespace game
