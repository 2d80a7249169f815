/*
 * Moves the level camera to a framing around a shop preview and gives it back afterwards. Frame
 * first cancels a return still waiting from an earlier Release, which would otherwise end the new
 * framing. Release asks the remembered camera to return and, if refused, starts a routine that
 * asks again each frame.
 */
#include "game/ui/ShopPreviewCamera.h"

namespace game {
namespace {

// Takes the transition by value because the routine outlives the call that started it and passes a
// pointer to its own copy.
engine::Routine ReturnWhenFree(engine::Ref<CameraFollow> camera, CameraStateTransition transition) {
    while (camera && !camera->ReturnFromCameraState(&transition))
        co_await engine::WaitFrame{};
}

}  // namespace

void ShopPreviewCamera::Describe(engine::FieldBuilder<ShopPreviewCamera>& f) {
    f.Field("offset", &ShopPreviewCamera::offset)
        .Field("size", &ShopPreviewCamera::size)
        .Field("transition", &ShopPreviewCamera::transition);
}

void ShopPreviewCamera::Frame(const engine::Transform* preview) {
    CameraFollow* camera = CameraFollow::instance.Get();
    if (camera == nullptr || preview == nullptr || !(size > 0.0f)) return;
    if (pendingReturn.IsRunning()) camera->StopRoutine(pendingReturn);
    pendingReturn = {};
    CameraState framing;
    framing.center = preview->Position() + offset;
    framing.size = size;
    camera->SetCameraState(framing, &transition);
    framedBy.Reset(camera);
}

void ShopPreviewCamera::Release() {
    CameraFollow* camera = framedBy.Get();
    // Cleared first, so a second Release without a new Frame does nothing.
    framedBy.Reset(nullptr);
    if (camera == nullptr || camera->ReturnFromCameraState(&transition)) return;
    pendingReturn =
        camera->StartRoutine(ReturnWhenFree(engine::Ref<CameraFollow>(camera), transition));
}

}  // namespace game
