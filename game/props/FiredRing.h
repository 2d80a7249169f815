#pragma once

#include "game/props/SimpleRing.h"

namespace game {

// A burning ring: a stickman flying through it catches fire on some of the limbs that do not
// burn yet (the ring's sound plays once), fireParticlesCount fire effects in all.
class FiredRing : public SimpleRing {
public:
    int fireParticlesCount = 3;
    engine::Ref<engine::GameObject> fireParticleTemplate;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnTriggerEnter(engine::Collider& other) override;
    void Activate(bool activate, engine::Collider& other) override;
};

}  // namespace game
