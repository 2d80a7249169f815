#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class StickmanPhysicsController;
class StickmanPlayer;
struct CollisionDamageArgs;

// The pyramid level's set-up: stacked ragdolls need a stiffer solver than a run does, and no
// stickman of the pyramid collides with itself.
class PyramidLevelController : public engine::Behaviour {
public:
    static constexpr int solverIterations = 20;
    static constexpr int solverVelocityIterations = 10;

    std::vector<engine::Ref<StickmanPlayer>> targets;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
};

// One stickman of the pyramid: frozen in its pose one frame after it starts, until something on
// a layer of activateMask touches it (or one of its own limbs is on such a layer); from then on
// it is a free ragdoll for good.
class StickmanPyramidUnit : public engine::Behaviour {
public:
    engine::Ref<StickmanPlayer> player;
    engine::Ref<StickmanPhysicsController> physics;
    std::uint32_t activateMask = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void OnDestroy() override;

    bool IsFrozen() const { return frozen; }
    bool IsReleased() const { return released; }

private:
    engine::Routine FreezeNextFrame();
    void OnLimbCollision(const CollisionDamageArgs& args);
    void SetFrozen(bool freeze);
    engine::Ref<StickmanPhysicsController> subscribedTo;
    int token = 0;
    bool frozen = false;
    bool released = false;
};

}  // namespace game
