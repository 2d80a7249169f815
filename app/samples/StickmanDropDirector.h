#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "game/stickman/IStickmanLevel.h"

namespace game {

class StickmanPlayer;

// The stickman drop scene: spawns a stickman above flat or sloped ground (or throws every limb
// along the launch angle), plays the level around it and reports how the ragdoll behaved: when
// it came to rest, the fractures, any non-finite values, the worst joint excursion past its
// limits and how deep any limb sank into the ground. With buoyancy physics the ragdoll floats in
// the scene's water, and the report says when it last entered the water and whether the run
// ended in it.
//
// A sweep (--sweep-heights A:B:STEP or --sweep-speeds A:B:STEP, with --seeds N) plays every case
// in turn in the one scene: each stickman is taken away once it has rested (or after
// caseFrames), the next one is spawned, and the run quits after the last. Each case prints a row;
// the summary names the worst cases.
class StickmanDropDirector : public engine::Behaviour,
                             public engine::SceneReporter,
                             public IStickmanLevel {
public:
    engine::Ref<engine::GameObject> stickmanTemplate;
    // The ground and the wall, turned by `slope` about the drop point.
    engine::Ref<engine::GameObject> terrain;
    float groundTop = 0.0f;
    float dropHeight = 2.0f;   // --drop-height
    float launchSpeed = 0.0f;  // --launch-speed: every limb thrown at this speed
    float launchAngle = 0.0f;  // --launch-angle: degrees above +X
    float launchHeight = 1.0f;
    float slope = 0.0f;  // --slope: degrees the ground is turned (negative: down towards +X)
    // --show-pose NAME: the stickman stays animated and holds that pose of its library.
    std::string showPose;
    // The ragdoll's limbs float in water volumes.
    bool useBuoyancyPhysics = false;
    // --rest-delay: how long the ragdoll must rest before the run ends; negative keeps the
    // stickman's own.
    float restDelay = -1.0f;
    // A sweep's case ends this many frames after its spawn when the ragdoll has not rested.
    int caseFrames = 900;
    // --substeps N: every limb asks the world for up to N substeps (0 keeps the stickman's own).
    int substeps = 0;

    // One drop or throw, and what the ragdoll did in it.
    struct Case {
        float height = 0.0f;
        float speed = 0.0f;
        unsigned seed = 0;  // 0: no tumble
    };
    struct Outcome {
        std::optional<float> restedAt;
        int fractures = 0;
        int nonFinite = 0;
        float maxLimitExcess = 0.0f;
        std::string worstJoint;     // the limb whose hinge went furthest past its limits
        float lowestLimbY = 0.0f;   // the deepest any limb went, over every step
        float finalLowest = 0.0f;   // the lowest limb point at the last sample
        float finalHighest = 0.0f;  // and the highest limb's lowest point
        bool sampled = false;
    };

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Report(nlohmann::json& summary) const override;

    bool IsBeforeGameplay() const override { return false; }
    bool IsGameplay() const override { return gameplay; }
    bool IsLevelPlayer(const StickmanPlayer& player) const override;
    bool AddFracture() override;
    void EndGame() override;

    StickmanPlayer* Player() const { return player.Get(); }

private:
    void Spawn(const Case& c);
    void FinishCase();
    void Sample();
    bool Sampling() const;
    engine::Ref<StickmanPlayer> player;
    std::vector<Case> cases;  // a sweep's; empty for a single run
    size_t caseIndex = 0;
    bool sweeping = false;
    bool spawnPending = false;
    int caseFrame = 0;
    std::vector<std::pair<Case, Outcome>> finished;
    Case current;
    Outcome outcome;
    bool gameplay = true;
    bool launched = false;
    bool posed = false;
    std::optional<float> endedAt;
    float spawnedAt = 0.0f;
    bool endedInWater = false;
    int endGameCalls = 0;
    std::optional<float> enteredWaterAt;
};

}  // namespace game
