#pragma once

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "game/core/ScenePoolObject.h"

namespace game {

// A barrel's blast: an animated flash served from the object pool. Each time it is handed out it
// plays its "explode" state, and it goes back to the pool destroyDelay seconds later.
class ExplosionParticle : public ScenePoolObject {
public:
    float destroyDelay = 5.0f;
    engine::Ref<engine::Animator> animator;
    bool isActive = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Create() override;
    void Update() override;
    void OnPush() override;

private:
    void Summon();
};

}  // namespace game
