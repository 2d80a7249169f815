/*
 * Finds the fire effects at or below the entering object and puts each one out in turn, with or
 * without an effects manager.
 */
#include "game/props/Level10Water.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/PooledParticle.h"
#include "game/props/FireSpreadable.h"

namespace game {

void Level10Water::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    std::vector<FireFX*> fires = object.GetComponentsInChildren<FireFX>();
    EffectsManager* effects = EffectsManager::instance();
    for (FireFX* fire : fires) {
        engine::GameObject& flames = fire->GetGameObject();
        // Emission stops now but the object is destroyed later, so particles already in the air
        // can fade out. Destroying it at once would make the flames vanish abruptly.
        for (engine::ParticleSystem* emitter :
             flames.GetComponentsInChildren<engine::ParticleSystem>())
            emitter->SetEmission(false);
        if (effects != nullptr) {
            effects->SummonParticle<DustParticle>(flames.GetTransform().Position(),
                                                  engine::IdentityRotation());
        }
        engine::Object::Destroy(&flames, fireFadeTime);
    }
}

WRECKWAY_REGISTER_COMPONENT(Level10Water)

}  // namespace game
