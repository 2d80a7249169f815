// The level's follow camera takes the shots the props ask for.
#include "engine/core/Transform.h"
#include "game/camera/CameraFollow.h"
#include "game/props/IPropsCamera.h"

namespace game {
namespace {

class PropsCameraShots final : public IPropsCamera {
public:
    void TempFollow(engine::Transform& target, const CloseUp& shot) override {
        if (CameraFollow* camera = CameraFollow::instance.Get()) {
            // The leading zero is the delay, so the shot starts without a wait. With no follow
            // camera the request does nothing.
            camera->TempFollow(
                {0.0f, &target, shot.size, shot.offset, shot.inTime, shot.holdTime, shot.outTime});
        }
    }
    void SetCameraTarget(engine::Transform& target) override {
        if (CameraFollow* camera = CameraFollow::instance.Get()) camera->SetCameraTarget(&target);
    }
};

PropsCameraShots shots;
// Registers during static initialisation; the comma expression yields the bool. It must stay below
// shots, which is then constructed first.
[[maybe_unused]] const bool registeredAtStart = (IPropsCamera::Register(&shots), true);

}  // namespace
}  // namespace game
