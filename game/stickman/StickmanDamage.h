#pragma once

#include "engine/content/Fields.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace game {

// The three kinds of hit a stickman limb takes.
enum class DamageType { collision = 0, bullet = 1, other = 2 };

// A collision's damage against the flash range of the ragdoll.
struct LimbCollisionDamage {
    float minDamage = 0.0f;
    float maxDamage = 0.0f;
    float damage = 0.0f;
    float damagePercent = 0.0f;  // (damage - min) / (max - min), not clamped
};

// How hits show on the limbs: hits above the threshold flash the sprite towards maxDamageColor,
// with full strength at maxCollisionDamage.
struct DamageEffectParameters {
    float minCollisionDamageThreshold = 100.0f;
    float maxCollisionDamage = 1100.0f;
    engine::Color maxDamageColor = engine::Color::Red();
    engine::Color normalLimbColor = engine::Color::White();
    engine::AnimationCurve colorLerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    static void Describe(engine::FieldBuilder<DamageEffectParameters>& f) {
        f.Field("minCollisionDamageThreshold", &DamageEffectParameters::minCollisionDamageThreshold)
            .Field("maxCollisionDamage", &DamageEffectParameters::maxCollisionDamage)
            .Field("maxDamageColor", &DamageEffectParameters::maxDamageColor)
            .Field("normalLimbColor", &DamageEffectParameters::normalLimbColor)
            .Field("colorLerpCurve", &DamageEffectParameters::colorLerpCurve);
    }

    // The blend from the normal to the full-damage colour at strength t (through the curve).
    engine::Color DamageColor(float t) const;
};

// The flash a collision of this much damage gives: its strength, colour and timing.
struct CollisionFlash {
    LimbCollisionDamage damage;
    engine::Color finalColor;
    float transitionIn = 0.0f;   // seconds, 0.03..0.2
    float transitionOut = 0.0f;  // seconds, 0.3..0.9
};
CollisionFlash GetCollisionFlash(const DamageEffectParameters& parameters, float damage);

}  // namespace game
