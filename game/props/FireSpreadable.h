#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class StickmanPhysicsController;
class StickmanPlayer;
struct CollisionDamageArgs;

// Marks a fire effect on a burning limb, so water can find the flames and put them out.
class FireFX : public engine::Behaviour {};

// Fire that spreads between stickmen: when a limb of this stickman touches a stickman that
// burns while this one does not burn yet, fireParticlesCount fire effects catch on its limbs.
class FireSpreadable : public engine::Behaviour {
public:
    engine::Ref<StickmanPlayer> player;
    int fireParticlesCount = 0;
    engine::Ref<engine::GameObject> fireParticleTemplate;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void OnDestroy() override;

    // Sets some of the stickman's limbs that do not burn yet on fire.
    void ActivateFire();

private:
    void OnLimbCollision(const CollisionDamageArgs& args);
    engine::Ref<StickmanPhysicsController> subscribedTo;
    int token = 0;
};

}  // namespace game
