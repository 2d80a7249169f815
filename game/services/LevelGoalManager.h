#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/LevelGoal.h"
#include "game/services/RaceStats.h"

namespace game {

// Holds the level's goal. This base leaves the progress to the level's props, which mark the
// goal completed during the run (a dart in the bullseye, a basket, the ball in the goal); the
// subclasses work the result out from the run when asked at its end.
class LevelGoalManager : public engine::Behaviour {
public:
    // The level's goal manager. A scene without one leaves it on the earlier scene's destroyed
    // manager, which reads as absent.
    static inline engine::Ref<LevelGoalManager> instance;

    LevelGoal goal;

    void Awake() override;
    // Asked once per run, when it ends.
    virtual const LevelGoal& GetGoal(const RaceStats& raceStats);
    // A prop met the level's goal during the run: the living manager's goal is completed. A
    // one-way write; nothing happens in a scene without a manager.
    static void CompleteGoal();

    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

}  // namespace game
