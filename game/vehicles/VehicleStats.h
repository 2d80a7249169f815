#pragma once

#include <string>

#include "engine/content/Fields.h"

namespace game {

// One vehicle's shop entry, in the order of the vehicle catalogue. The four stats are for show:
// the physics comes from the vehicle's template.
struct VehicleStats {
    std::string vehicleName;
    std::string vehicleDisplayName;
    int price = 0;
    // 0 not owned, 1 owned, 2 owned and in use.
    int purchaseState = 0;
    float speed = 0.0f;
    float mass = 0.0f;
    float suspension = 0.0f;
    float power = 0.0f;
    bool canUseNitro = false;
    // Nitro switched on; mirrors the saved per-vehicle key.
    bool usesNitro = false;
    int nitroPrice = 0;

    static void Describe(engine::FieldBuilder<VehicleStats>& f) {
        f.Field("vehicleName", &VehicleStats::vehicleName)
            .Field("vehicleDisplayName", &VehicleStats::vehicleDisplayName)
            .Field("price", &VehicleStats::price)
            .Field("purchaseState", &VehicleStats::purchaseState)
            .Field("speed", &VehicleStats::speed)
            .Field("mass", &VehicleStats::mass)
            .Field("suspension", &VehicleStats::suspension)
            .Field("power", &VehicleStats::power)
            .Field("canUseNitro", &VehicleStats::canUseNitro)
            .Field("usesNitro", &VehicleStats::usesNitro)
            .Field("nitroPrice", &VehicleStats::nitroPrice);
    }
};

}  // namespace game
