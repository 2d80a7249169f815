#include "game/stickman/StickmanDamage.h"

#include "engine/math/Mathf.h"

namespace game {

engine::Color DamageEffectParameters::DamageColor(float t) const {
    return engine::Color::Lerp(normalLimbColor, maxDamageColor, colorLerpCurve.Evaluate(t));
}

CollisionFlash GetCollisionFlash(const DamageEffectParameters& parameters, float damage) {
    CollisionFlash flash;
    const float min = parameters.minCollisionDamageThreshold;
    const float max = parameters.maxCollisionDamage;
    // A range of zero width would divide by zero; such a hit counts as full strength.
    const float t = max != min ? (damage - min) / (max - min) : 1.0f;
    flash.damage = {min, max, damage, t};
    flash.finalColor = parameters.DamageColor(t);
    flash.transitionIn = engine::Mathf::Clamp(1.0f - t, 0.3f, 2.0f) * 0.1f;
    flash.transitionOut = engine::Mathf::Clamp(2.0f * t, 0.5f, 1.5f) * 0.6f;
    return flash;
}

}  // namespace game
