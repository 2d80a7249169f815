/*
 * Frames the stickman's torso with the camera and asks for a slow motion, as one action that
 * content calls by the message name DoCrashFollow. The action walks from the player to its
 * ragdoll's spine1 limb, retargets the camera to that limb, then requests a timed shot and the
 * slow motion. The only state kept here between calls is the crashFollowed flag.
 */
#include "game/flow/CrashController.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/camera/CameraFollow.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void CrashController::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("followStickman", &CrashController::followStickman)
        .Message("DoCrashFollow", &CrashController::DoCrashFollow);
}

void CrashController::DoCrashFollow() {
    // Set before the lookups, so it is true even when no shot can be made.
    crashFollowed = true;
    StickmanPlayer* player = followStickman.Get();
    StickmanPhysicsController* ragdoll =
        player != nullptr && player->physicsAnimationController
            ? player->physicsAnimationController->physicsController.Get()
            : nullptr;
    StickmanPhysicsLimb* torso = ragdoll != nullptr ? ragdoll->GetLimb("spine1") : nullptr;
    CameraFollow* camera = CameraFollow::instance.Get();
    // With either one missing, neither the camera nor the slow motion is touched.
    if (torso == nullptr || camera == nullptr) {
        engine::Log::Error("DoCrashFollow: no stickman torso or no camera to frame it with");
        return;
    }
    engine::Transform* target = &torso->GetLimbTransform();
    camera->SetCameraTarget(target);
    // Refused while another shot runs; the target change stays.
    camera->TempFollow(
        TempFollowSettings(0.0f, target, 5.0f, engine::Vector3(0.0f), 0.2f, 1.0f, 0.5f));
    SlowmotionManager::instance()->CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CrashController, "CrashController")
