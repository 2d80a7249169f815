#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preferences store, with its default. The names and defaults
// are part of the saved format: a store written by one build must be read by the next, so they
// never change. Built keys are plain concatenations: level 3 is "level_progress3".
namespace game::PrefKeys {

// The money balance (integer).
inline constexpr std::string_view money = "money";
inline constexpr int moneyDefault = 0;
// 1 = sound and music on; any other value is off (integer).
inline constexpr std::string_view soundOn = "sound-on";
inline constexpr int soundOnDefault = 1;
// 1 = blood particles on hard limb impacts (integer).
inline constexpr std::string_view bloodEnabled = "blood-enabled";
inline constexpr int bloodEnabledDefault = 0;
// How many times the game has been entered, counted once per process (integer).
inline constexpr std::string_view enteredGame = "entered-game";
inline constexpr int enteredGameDefault = 0;
// 1 = the level camera shakes at hard hits of the thrown rider; any other value is off (integer).
inline constexpr std::string_view cameraShake = "camera-shake";
inline constexpr int cameraShakeDefault = 1;
// Orthographic size of the level camera (float); the menu's slider shows another default.
inline constexpr std::string_view cameraSize = "camera-size";
inline constexpr float cameraSizeLevelDefault = 15.0f;
inline constexpr float cameraSizeMenuDefault = 10.0f;
// Ramp height as a fraction 0..1 (float).
inline constexpr std::string_view rampHeight = "ramp-height";
inline constexpr float rampHeightDefault = 0.5f;
// Position of the launch-distance slider, 0..1 (float).
inline constexpr std::string_view distancePercent = "distance-percent";
inline constexpr float distancePercentDefault = 0.5f;
// Catalogue index of the vehicle in use (integer).
inline constexpr std::string_view compositionId = "composition-id";
inline constexpr int compositionIdDefault = 0;
// 1 = the vehicle in use spawns with nitro (integer); distinct from the per-vehicle UseNitroKey.
inline constexpr std::string_view useNitro = "use-nitro";
inline constexpr int useNitroDefault = 0;
// Level index of the level last chosen (integer).
inline constexpr std::string_view levelSelected = "level_selected";
inline constexpr int levelSelectedDefault = 0;
// Money paid by the rewarded-video coins offer inside a level (integer).
inline constexpr std::string_view rewardedMoney = "rewarded_money";
inline constexpr int rewardedMoneyDefault = 500;
// Non-zero = the player accepted the rating prompt (integer).
inline constexpr std::string_view rateme = "rateme";
inline constexpr int ratemeDefault = 0;
// Non-zero = the player closed the rating prompt during this process (integer).
inline constexpr std::string_view ratemeX = "rateme_x";
inline constexpr int ratemeXDefault = 0;
// Non-zero = advertising removed (integer).
inline constexpr std::string_view keyAds = "key_ads";
inline constexpr int keyAdsDefault = 0;

// Purchase state of a vehicle by name: 0 not owned, 1 owned, 2 owned and in use (integer).
inline std::string VehiclePurchaseKey(std::string_view vehicleName) {
    return "vehicle_purchase_" + std::string(vehicleName);
}
// 1 = the nitro upgrade of the vehicle at this catalogue index is bought (integer).
inline std::string VehicleNitroPurchasedKey(int vehicleIndex) {
    return "vehicle_nitro_purchased" + std::to_string(vehicleIndex);
}
// 1 = nitro switched on for the vehicle at this catalogue index (integer).
inline std::string UseNitroKey(int vehicleIndex) {
    return std::string(useNitro) + std::to_string(vehicleIndex);
}
// Item id worn in an outfit unit (integer).
inline std::string EquipedKey(std::string_view unitName) {
    return "equiped" + std::string(unitName);
}
// Purchase state of an outfit item: 0 locked, 1 unlocked, 2 equiped (integer).
inline std::string OutfitItemStateKey(std::string_view unitName, int itemId) {
    return "state_" + std::string(unitName) + "_" + std::to_string(itemId);
}
// 1 = the level has been bought (integer); level 0 is open whatever is stored.
inline std::string LevelProgressKey(int levelIndex) {
    return "level_progress" + std::to_string(levelIndex);
}
inline constexpr int purchaseStateDefault = 0;

}  // namespace game::PrefKeys
