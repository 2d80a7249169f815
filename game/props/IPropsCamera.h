#pragma once

#include "engine/math/Types.h"
#include "game/core/RegisteredService.h"

namespace engine {
class Transform;
}

namespace game {

// The camera moves a level's props ask for when they celebrate a hit: a close-up on what hit
// them, or a new target to follow (the ball a stickman kicked). The level's follow camera answers
// them (the camera registers the link when the program starts); with no camera in the scene they
// go nowhere.
class IPropsCamera : public RegisteredService<IPropsCamera> {
public:
    // A short shot: ease in to `target` at orthographic half-height `size` in `inTime` seconds,
    // hold it `holdTime`, ease back out in `outTime`. Refused while another shot runs.
    struct CloseUp {
        float size = 5.0f;
        engine::Vector3 offset{0.0f};
        float inTime = 0.2f;
        float holdTime = 1.0f;
        float outTime = 0.5f;
    };

    virtual ~IPropsCamera() = default;
    virtual void TempFollow(engine::Transform& target, const CloseUp& shot) = 0;
    virtual void SetCameraTarget(engine::Transform& target) = 0;

    // The registered camera, or one that does nothing.
    static IPropsCamera& Get();
};

}  // namespace game
