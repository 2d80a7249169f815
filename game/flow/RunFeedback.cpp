/*
 * Follows the stickman that the game controller currently plays and turns its hits into camera
 * shakes and money notes. LateUpdate first points the damage subscription at the right ragdoll
 * through Watch, then refreshes the distance readout during gameplay or frames the results once
 * after it. OnHit judges the shake and the fracture money separately, so a hit may cause either,
 * both or neither. MeasuredSoFar supplies the figures for the readout as well as for the money.
 */
#include "game/flow/RunFeedback.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraShake.h"
#include "game/effects/EffectsManager.h"
#include "game/flow/GameController.h"
#include "game/services/RaceStatsManager.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/DistanceReadout.h"

namespace game {
namespace {

// Null while the controller has no player or the player has no physics animation; both callers
// check for it.
StickmanPhysicsAnimation* Driver(const GameController& controller) {
    const StickmanPlayer* player = controller.player.Get();
    return player != nullptr ? player->physicsAnimationController.Get() : nullptr;
}

bool InGameplay() {
    const GameController* controller = GameController::instance.Get();
    return controller != nullptr && controller->gameState() == GameState::gameplay;
}

}  // namespace

void RunFeedback::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = RunFeedback;
    f.Field("shakeDamage", &C::shakeDamage)
        .Field("fullShakeDamage", &C::fullShakeDamage)
        .Field("fractureNoteIcon", &C::fractureNoteIcon)
        .Field("fractureNoteOffset", &C::fractureNoteOffset)
        .Field("fractureNoteMergeTime", &C::fractureNoteMergeTime);
}

void RunFeedback::LateUpdate() {
    const GameController* controller = GameController::instance.Get();
    if (controller == nullptr) return;
    const StickmanPhysicsAnimation* driver = Driver(*controller);
    // Done before the state is looked at, so a replaced stickman is picked up in every state, and
    // a vanished one ends the subscription.
    Watch(driver != nullptr ? driver->physicsController.Get() : nullptr);
    const GameState state = controller->gameState();
    if (state == GameState::gameplay) {
        if (DistanceReadout* readout = DistanceReadout::instance.Get()) {
            readout->ShowDistance(MeasuredSoFar().maxDistance);
        }
    } else if (state == GameState::after_gameplay && !resultsFramed) {
        resultsFramed = true;
        if (CameraFollow* camera = CameraFollow::instance.Get()) camera->FrameResults();
    }
}

void RunFeedback::OnDestroy() {
    // The subscribed lambda captures this, so the subscription must not outlive the component.
    Watch(nullptr);
}

void RunFeedback::Watch(StickmanPhysicsController* ragdoll) {
    // Called every frame, so an unchanged ragdoll has to leave here; otherwise the handler would
    // be taken off and added again each time.
    if (watched.Get() == ragdoll) return;
    if (StickmanPhysicsController* old = watched.Get()) {
        old->OnLimbCollisionDamage.Unsubscribe(hitToken);
    }
    hitToken = 0;
    watched.Reset(ragdoll);
    if (ragdoll == nullptr) return;
    // The stickman subscribed at its bring-up, before the level could see it: by the time a hit
    // comes here, its fracture has been counted.
    hitToken = ragdoll->OnLimbCollisionDamage.Subscribe(
        [this](const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) { OnHit(args, limb); });
}

RaceStats RunFeedback::MeasuredSoFar() const {
    const RaceStatsManager* stats = RaceStatsManager::instance.Get();
    const GameController* controller = GameController::instance.Get();
    const StickmanPhysicsAnimation* driver = controller != nullptr ? Driver(*controller) : nullptr;
    if (stats == nullptr || driver == nullptr) return {};
    return stats->Measured(driver->airTime, driver->maxXPos, driver->maxYPos);
}

void RunFeedback::OnHit(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) {
    if (!InGameplay()) return;
    const float damage = PhysicsUtils::GetDamageByCollision(args.collision);
    CameraShake* shake = CameraShake::instance.Get();
    if (shake != nullptr && damage > shakeDamage) {
        // At least 1, so thresholds that are equal or the wrong way round neither divide by zero
        // nor flip the sign.
        const float span = std::max(fullShakeDamage - shakeDamage, 1.0f);
        // Strength starts near 0.35 just above shakeDamage and reaches 1 at fullShakeDamage. With
        // the defaults, a damage of 3750 lies halfway, (3750 - 1500) / 4500 = 0.5, and gives 0.35
        // + 0.65 * 0.5 = 0.675.
        shake->Shake(0.35f + 0.65f * engine::Mathf::Clamp01((damage - shakeDamage) / span));
    }
    const RaceStatsManager* stats = RaceStatsManager::instance.Get();
    if (stats == nullptr || args.collision.contacts.empty()) return;
    const int counted = stats->currentRaceStats.fracturesCount;
    // The running count is compared with the one last shown, so a hit that broke nothing new shows
    // no money, and one that raised the count by two is still a single call.
    if (counted <= fracturesShown) return;
    fracturesShown = counted;
    ShowFractureMoney(limb, args.collision.contacts.front().point,
                      stats->FractureMoney(MeasuredSoFar()));
}

void RunFeedback::ShowFractureMoney(StickmanPhysicsLimb& limb, const engine::Vector3& at,
                                    int money) {
    const float now = engine::Time::GameTime();
    // The window runs from the latest addition, not from the note's first appearance: with 0.3 s,
    // fractures at 0.0, 0.2 and 0.4 s all add up on one note. If the note is already gone, a new
    // one is made even within the window.
    if (lastNote && now - lastNoteTime <= fractureNoteMergeTime) {
        lastNoteMoney += money;
        lastNoteTime = now;
        lastNote->SetLabel(fmt::format("+{} $", lastNoteMoney));
        return;
    }
    EffectsManager* effects = EffectsManager::instance();
    if (effects == nullptr) return;
    FloatingInGameNotification* note = effects->SummonFloatingIcon(
        fractureNoteIcon, &limb.GetLimbTransform(), at + fractureNoteOffset, engine::Vector3(0.0f),
        TargetRelativeOffset::world);
    lastNote.Reset(note);
    // The reference was reset just above, so after a failed summon the next fracture tries for a
    // new note instead of adding to an old one.
    if (note == nullptr) return;
    lastNoteMoney = money;
    lastNoteTime = now;
    note->SetLabel(fmt::format("+{} $", money));
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::RunFeedback, "RunFeedback")
