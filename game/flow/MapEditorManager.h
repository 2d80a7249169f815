#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

class DismountArrow;
class Ramp;

// The pre-play zone: where vehicles spawn, the ramp the player may raise or lower before the
// run, and the zone line. Every 0.05 s of game time it looks for a limb of the rider past the
// line; the first crossing releases the rider into the play zone, once per level.
class MapEditorManager : public engine::Behaviour {
public:
    static inline engine::Ref<MapEditorManager> instance;
    static constexpr float checkInterval = 0.05f;

    engine::Ref<engine::Transform> minVehiclePosition;
    engine::Ref<engine::Transform> maxVehiclePosition;
    engine::Ref<engine::Transform> vehicleSpawnPosition;
    engine::Ref<engine::Transform> startVehicleSpawnPosition;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> vehicle;
    engine::Ref<Ramp> ramp;
    engine::Ref<DismountArrow> dismountArrow;
    engine::Ref<engine::Transform> zoneEnterLine;
    bool playerEnterPlayZone = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;

    engine::Vector3 GetVehicleSpawnPosition() const;
    // The ramp takes the height; before the run the vehicle on the spawn point goes with it.
    void SetRampHeightPercent(float percent);
    void SetVehicleDistancePercent(float percent);

private:
    engine::Routine PlayZoneCheck();
    // True when a limb crossed the line and the play zone was entered.
    bool CheckPlayZone();
    engine::RoutineHandle checkRoutine;
};

}  // namespace game
