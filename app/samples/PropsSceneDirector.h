#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "game/stickman/IStickmanLevel.h"

namespace game {

class StickmanPhysicsLimb;
class StickmanPlayer;

// The driver of the prop scenes (content/Scenes/props-*.json): spawns the scene's stickman and
// holds it still where it stands until launchDelay has passed, then throws it at the prop: turned
// by launchAngle degrees about its pelvis, every limb at launchVelocity (--launch-speed sets the
// speed along the same direction, --launch-delay the wait). It plays the level around it and
// reports what became of the props: the goal, the lit rings, the barrels left, the fire on the
// stickmen, the cage, the pyramid, the second vehicle, and any non-finite body it saw. Without a
// stickman template it only reports (a scene whose level controller plays the stickman).
class PropsSceneDirector : public engine::Behaviour,
                           public engine::SceneReporter,
                           public IStickmanLevel {
public:
    engine::Ref<engine::GameObject> stickmanTemplate;
    engine::Vector3 spawnPosition{0.0f};
    engine::Vector3 launchVelocity{0.0f};
    float launchAngle = 0.0f;
    float launchDelay = 0.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Report(nlohmann::json& summary) const override;

    bool IsBeforeGameplay() const override { return false; }
    bool IsGameplay() const override { return gameplay; }
    bool IsLevelPlayer(const StickmanPlayer& candidate) const override;
    bool AddFracture() override;
    void EndGame() override;

    StickmanPlayer* Player() const { return player.Get(); }
    bool Launched() const { return launched; }
    // Moves the stickman's ragdoll so its pelvis is at `pelvis`, turned `angle` degrees about Z
    // from how it stands, every limb moving at `velocity`; from then on it flies free. False
    // while there is no ragdoll yet.
    bool Throw(const engine::Vector3& pelvis, float angle, const engine::Vector3& velocity);

private:
    void Hold();
    StickmanPhysicsLimb* Pelvis() const;
    void CountNonFinite();
    engine::Ref<StickmanPlayer> player;
    bool registered = false;
    bool gameplay = true;
    bool launched = false;
    float startTime = 0.0f;
    int fractures = 0;
    int nonFinite = 0;
};

}  // namespace game
