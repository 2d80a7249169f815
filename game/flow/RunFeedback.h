#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "game/services/RaceStats.h"
#include "game/stickman/IDamageable.h"

namespace game {

class FloatingInGameNotification;
class StickmanPhysicsController;
class StickmanPhysicsLimb;

// The show around the level player's run, on top of what the run itself counts: a short camera
// shake at a hard hit, the money each fracture adds floating up from the limb that broke, the
// distance readout during the flight, and the results framing of the camera when the run ends.
// It sits beside the level's game controller and watches whichever stickman the controller plays.
class RunFeedback : public engine::Behaviour {
public:
    // Collision damage (as fractures are counted from it) at which a hit starts to shake the
    // camera, and at which the shake is at its strongest.
    float shakeDamage = 1500.0f;
    float fullShakeDamage = 6000.0f;
    // The floating icon of a fracture, and where it appears from the hit.
    std::string fractureNoteIcon = "FractureMoney";
    engine::Vector3 fractureNoteOffset{0.0f, 1.5f, 0.0f};
    // Fractures this close together (seconds of game time) are one crash: they add up on one
    // note instead of stacking a note each on the same spot.
    float fractureNoteMergeTime = 0.3f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // After every behaviour's own frame, so the readout shows this frame's distance.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Watch(StickmanPhysicsController* ragdoll);
    void OnHit(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
    void ShowFractureMoney(StickmanPhysicsLimb& limb, const engine::Vector3& at, int money);
    // The run so far as its results will measure it; an empty record without a stickman.
    RaceStats MeasuredSoFar() const;

    engine::Ref<StickmanPhysicsController> watched;
    int hitToken = 0;
    int fracturesShown = 0;
    bool resultsFramed = false;
    engine::Ref<FloatingInGameNotification> lastNote;
    int lastNoteMoney = 0;
    float lastNoteTime = 0.0f;
};

}  // namespace game
