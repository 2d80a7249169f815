#pragma once

#include <optional>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "game/stickman/IStickmanLevel.h"

namespace game {

class StickmanPlayer;

// The stickman drop scene: spawns a stickman above flat ground (or fires every limb at a wall),
// plays the level around it and reports how the ragdoll behaved: when it came to rest, the
// fractures, any non-finite values, the worst joint excursion past its limits and how deep any
// limb sank into the ground. With buoyancy physics the ragdoll floats in the scene's water, and
// the report says when it last entered the water and whether the run ended in it.
class StickmanDropDirector : public engine::Behaviour,
                             public engine::SceneReporter,
                             public IStickmanLevel {
public:
    engine::Ref<engine::GameObject> stickmanTemplate;
    float groundTop = 0.0f;
    float dropHeight = 2.0f;   // --drop-height
    float launchSpeed = 0.0f;  // --launch-speed: every limb fired along +X at this speed
    float launchHeight = 1.0f;
    // --show-pose NAME: the stickman stays animated and holds that pose of its library.
    std::string showPose;
    // The ragdoll's limbs float in water volumes.
    bool useBuoyancyPhysics = false;
    // --rest-delay: how long the ragdoll must rest before the run ends; negative keeps the
    // stickman's own.
    float restDelay = -1.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Report(nlohmann::json& summary) const override;

    bool IsBeforeGameplay() const override { return false; }
    bool IsGameplay() const override { return gameplay; }
    bool IsLevelPlayer(const StickmanPlayer& player) const override;
    bool AddFracture() override;
    void EndGame() override;

    StickmanPlayer* Player() const { return player.Get(); }

private:
    void Sample();
    engine::Ref<StickmanPlayer> player;
    bool gameplay = true;
    bool launched = false;
    bool posed = false;
    std::optional<float> restedAt;
    std::optional<float> endedAt;
    bool endedInWater = false;
    int endGameCalls = 0;
    std::optional<float> enteredWaterAt;
    int fractures = 0;
    int nonFinite = 0;
    float maxLimitExcess = 0.0f;
    float lowestLimbY = 0.0f;
    float finalLowest = 0.0f;   // the lowest limb point at the last sample
    float finalHighest = 0.0f;  // and the highest limb's lowest point
    bool sampled = false;
};

}  // namespace game
