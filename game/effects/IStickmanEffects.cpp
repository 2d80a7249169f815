/*
 * Hands the stickman the registered effects, or a silent object when none is registered, so
 * callers can use the result without a null check.
 */
#include "game/effects/IStickmanEffects.h"

namespace game {
namespace {

class SilentEffects final : public IStickmanEffects {
public:
    void PlaySoundOnce(const std::string&, float, float, float) override {}
    // Still returns a real clip name, so the caller has something to pass on.
    std::string GetPlayerRandomScreamSoundName() override { return "scream_0"; }
    std::string GetPlayerRandomImpactSoundName() override { return "impact_1"; }
    void SummonBloodParticle(const engine::Vector3&, const engine::Quaternion&) override {}
    void SummonDustParticle(const engine::Vector3&, const engine::Quaternion&) override {}
};

SilentEffects silent;

}  // namespace

IStickmanEffects& IStickmanEffects::Get() {
    IStickmanEffects* registered = Registered();
    return registered != nullptr ? *registered : silent;
}

}  // namespace game
