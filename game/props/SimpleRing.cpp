/*
 * Turns a trigger contact into a lit ring. OnTriggerEnter filters by layer and by the activated
 * flag, then hands over to Activate, which stores the new state, repaints both halves and, only
 * when lighting, asks for slow motion. Subclasses can replace Activate and keep the filtering.
 */
#include "game/props/SimpleRing.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/services/SlowmotionManager.h"

namespace game {

void SimpleRing::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = SimpleRing;
    f.Field("frontDefaultColor", &C::frontDefaultColor)
        .Field("backDefaultColor", &C::backDefaultColor)
        .Field("frontActivatedColor", &C::frontActivatedColor)
        .Field("backActivatedColor", &C::backActivatedColor)
        .Field("front", &C::front)
        .Field("back", &C::back)
        .Field("activationMask", &C::activationMask)
        .Field("activated", &C::activated);
}

void SimpleRing::OnTriggerEnter(engine::Collider& other) {
    // An already lit ring ignores further contacts, so several colliders of one body passing
    // through cause a single slow motion.
    if (activated || !engine::LayerIsInMask(other.GetGameObject().Layer(), activationMask)) return;
    Activate(true, other);
}

// Does not check the current state itself: a direct call with true repaints and asks for slow
// motion again. Putting the ring out lets the trigger light it once more.
void SimpleRing::Activate(bool activate, engine::Collider& /*other*/) {
    activated = activate;
    if (!activate) {
        Paint(frontDefaultColor, backDefaultColor);
        return;
    }
    Paint(frontActivatedColor, backActivatedColor);
    if (SlowmotionManager* slowmotion = SlowmotionManager::instance())
        slowmotion->CreateSlowmotion({0.1f, 0.1f, 0.4f, 0.1f});
}

// Either half may be missing; the other is still painted.
void SimpleRing::Paint(const engine::Color& frontColor, const engine::Color& backColor) {
    if (engine::SpriteRenderer* f = front.Get()) f->color = frontColor;
    if (engine::SpriteRenderer* b = back.Get()) b->color = backColor;
}

WRECKWAY_REGISTER_COMPONENT(SimpleRing)

}  // namespace game
