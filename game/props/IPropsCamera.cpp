/*
 * Hands props a camera to call even when none is registered, so callers need no null check.
 */
#include "game/props/IPropsCamera.h"

namespace game {
namespace {

class NoCamera final : public IPropsCamera {
public:
    void TempFollow(engine::Transform&, const CloseUp&) override {}
    void SetCameraTarget(engine::Transform&) override {}
};

NoCamera none;

}  // namespace

IPropsCamera& IPropsCamera::Get() {
    // Looked up on each call: a reference kept from before registration would stay the silent one.
    IPropsCamera* registered = Registered();
    return registered != nullptr ? *registered : none;
}

}  // namespace game
