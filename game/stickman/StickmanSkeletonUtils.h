#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"

namespace game {

class StickmanSkeletonLimb;
class StickmanAnimationLimb;
class StickmanPhysicsLimb;
class StickmanAnimationController;
class StickmanPhysicsController;
struct StickmanLimbPhysicsMotionInfo;
struct StickmanPoseConvertionInfo;
struct StickmanPoseConvertionInfoGroup;

// How a ragdoll limb hangs in the skeleton: a child is held to its parent by a driven hinge.
enum class PhysicsLimbType { none = 0, root = 1, child = 2 };

// The static per-limb physics values of one limb name.
struct StickmanPhysicsLimbInfo {
    float collisionDamageModificator = 1.0f;
    float defaultLimbMass = 0.0f;
};

// The limb vocabulary shared by the animated stickman and the ragdoll: the fourteen names (a
// limb's identifier is its index here) and the tables keyed by them. Names match exactly.
class StickmanSkeletonUtils {
public:
    static constexpr int limbCount = 14;
    static inline const std::array<std::string, limbCount> skeletonLimbs = {
        "head",  "spine0", "spine1", "spine2", "rarm1", "rarm2", "larm1",
        "larm2", "rleg1",  "rleg2",  "rleg3",  "lleg1", "lleg2", "lleg3"};

    // Drawing order of the animated sprites; right limbs in front of the body, left ones behind.
    static inline const std::map<std::string, int, std::less<>> limbsOrderLayers = {
        {"head", 45},  {"spine0", 0},  {"spine1", 15}, {"spine2", 30}, {"rarm1", 60},
        {"rarm2", 75}, {"larm1", -30}, {"larm2", -45}, {"rleg1", 15},  {"rleg2", 30},
        {"rleg3", 45}, {"lleg1", -15}, {"lleg2", -30}, {"lleg3", -45}};
    static inline const std::map<std::string, float, std::less<>> collisionDamageModificators = {
        {"head", 2.5f},   {"spine0", 1.0f}, {"spine1", 1.0f}, {"spine2", 1.0f}, {"rarm1", 0.8f},
        {"rarm2", 0.6f},  {"larm1", 0.8f},  {"larm2", 0.6f},  {"rleg1", 1.0f},  {"rleg2", 0.7f},
        {"rleg3", 0.35f}, {"lleg1", 1.0f},  {"lleg2", 0.7f},  {"lleg3", 0.35f}};
    static inline const std::map<std::string, StickmanPhysicsLimbInfo, std::less<>>
        physicsLimbsInfo = {
            {"head", {2.5f, 0.694f}},    {"spine0", {1.0f, 1.1174f}}, {"spine1", {1.0f, 1.6327f}},
            {"spine2", {1.0f, 1.5956f}}, {"rarm1", {0.8f, 0.2707f}},  {"rarm2", {0.6f, 0.19f}},
            {"larm1", {0.8f, 0.2707f}},  {"larm2", {0.6f, 0.19f}},    {"rleg1", {1.0f, 1.4165f}},
            {"rleg2", {0.7f, 0.433f}},   {"rleg3", {0.35f, 0.7f}},    {"lleg1", {1.0f, 1.4165f}},
            {"lleg2", {0.7f, 0.433f}},   {"lleg3", {0.35f, 0.7f}}};
    static inline const std::map<std::string, int, std::less<>> limbsWeaponIKPriority = {
        {"head", 50},  {"spine0", 90}, {"spine1", 100}, {"spine2", 90}, {"rarm1", 60},
        {"rarm2", 20}, {"larm1", 60},  {"larm2", 20},   {"rleg1", 70},  {"rleg2", 50},
        {"rleg3", 10}, {"lleg1", 70},  {"lleg2", 50},   {"lleg3", 10}};

    // Index of the name in skeletonLimbs, or -1.
    static int GetSkeletonLimbID(std::string_view name);
    // The animated model's drawing order, and the ragdoll's: the same divided by 5, truncated
    // toward zero (larm2 draws at -9). 0 for names outside the table.
    static int GetAnimationSortingOrder(std::string_view name);
    static int GetPhysicsSortingOrder(std::string_view name);

    // The first limb of the list whose name matches; null on a miss or for destroyed limbs.
    template <class Limb, class List>
    static Limb* FindByName(const List& limbs, std::string_view name) {
        for (const auto& entry : limbs) {
            Limb* limb = ToPointer(entry);
            if (limb != nullptr && limb->GetLimbName() == name) return limb;
        }
        return nullptr;
    }
    static StickmanSkeletonLimb* GetSkeletonLimb(const std::vector<StickmanSkeletonLimb*>& limbs,
                                                 std::string_view name);

    // For each of the fourteen names in table order, the first limb of each list with that name;
    // kept in table order.
    static std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> GetConnectedLimbs(
        const std::vector<StickmanSkeletonLimb*>& firstLimbs,
        const std::vector<StickmanSkeletonLimb*>& secondLimbs);

    static StickmanPhysicsLimb* GetPhysicsLimb(
        const std::vector<engine::Ref<StickmanPhysicsLimb>>& physicsLimbs, std::string_view name);
    static StickmanAnimationLimb* GetSkeletonAnimationLimb(
        const StickmanAnimationController& animationController, std::string_view name);
    static StickmanPhysicsLimb* GetSkeletonPhysicsLimb(
        const StickmanPhysicsController& physicsController, std::string_view name);
    // For each animated limb in the model's order, that limb and the ragdoll limb of its name.
    static std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>>
    GetConnectedSpecializedLimbs(const StickmanAnimationController& animationController,
                                 const StickmanPhysicsController& physicsController);

    // The motion of every ragdoll limb, in the ragdoll's order, and its replay by limb name.
    static std::vector<StickmanLimbPhysicsMotionInfo> GetPhysicsLimbsMotionInfo(
        const StickmanPhysicsController& physicsController);
    static void ApplyMotionInfo(const std::vector<StickmanLimbPhysicsMotionInfo>& info,
                                const StickmanPhysicsController& physicsController);

    // The group's record for the limb; on a miss the "NULL" record with an infinite offset.
    static StickmanPoseConvertionInfo GetConvertionInfo(
        const StickmanPoseConvertionInfoGroup& group, std::string_view limbName);

private:
    template <class T>
    static T* ToPointer(T* p) {
        return engine::IsLiving(p) ? p : nullptr;
    }
    template <class T>
    static T* ToPointer(const engine::Ref<T>& r) {
        return r.Get();
    }
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::PhysicsLimbType, {"none", game::PhysicsLimbType::none},
                    {"root", game::PhysicsLimbType::root}, {"child", game::PhysicsLimbType::child});
