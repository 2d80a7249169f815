/*
 * Checks the limb tables, the saving and applying of poses, and the angle and layer helpers. The
 * pose tests build a small skeleton from limb names, place its limbs through their transforms, and
 * pass it to the pose holder, which stores the limbs relative to "spine0" and later puts them back
 * around wherever that limb stands. Since creating objects comes after an Engine exists, tests
 * with a skeleton make the engine first. The remaining tests work on plain values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanPoseConvertion.h"
#include "game/stickman/StickmanSkeletonLimb.h"
#include "game/stickman/StickmanSkeletonPose.h"

using namespace game;
using engine::Vector3;

namespace {

// A bare skeleton of named limbs under one object, in the given order.
class TestSkeleton : public IStickmanSkeletonHolder {
public:
    // The limbs hang side by side under one object, so moving or turning one does not carry
    // another along. The order of the names is kept in the list and decides the order of the
    // entries in a saved pose.
    explicit TestSkeleton(const std::vector<std::string>& names) {
        root = engine::GameObject::Create("Skeleton");
        for (const std::string& name : names) {
            auto* go = engine::GameObject::Create(name, &root->GetTransform());
            auto* limb = go->AddComponent<StickmanSkeletonLimb>();
            limb->SetLimbName(name);
            limbs.push_back(limb);
        }
    }
    std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const override { return limbs; }
    const std::vector<engine::Ref<OutfitItem>>& GetCurrentEquipedItems() const override {
        return items;
    }
    void SetCurrentEquipedItems(std::vector<engine::Ref<OutfitItem>> value) override {
        items = std::move(value);
    }
    // The name must be one given to the constructor, because the lookup result is used without a
    // null check.
    engine::Transform& T(const std::string& name) const {
        return StickmanSkeletonUtils::GetSkeletonLimb(limbs, name)->GetLimbTransform();
    }

    engine::GameObject* root = nullptr;
    std::vector<StickmanSkeletonLimb*> limbs;
    std::vector<engine::Ref<OutfitItem>> items;
};

// World rotation about z in degrees. The tests expect 300 to come back as 300, not as -60.
float Z(const engine::Transform& t) {
    return engine::EulerZ(t.Rotation());
}

TEST(StickmanSkeletonTables, IdentifiersAndSortingOrders) {
    EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("spine0"), 1);
    EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("lleg3"), 13);
    // Names are matched with case, so "Spine0" is as unknown as "tail" and gives -1.
    EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("Spine0"), -1);
    EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("tail"), -1);
    // Integer division truncates toward zero: -45 / 5 is -9, not -10; -30 / 5 is -6.
    EXPECT_EQ(StickmanSkeletonUtils::GetPhysicsSortingOrder("larm2"), -9);
    EXPECT_EQ(StickmanSkeletonUtils::GetPhysicsSortingOrder("lleg1"), -3);
    EXPECT_EQ(StickmanSkeletonUtils::GetPhysicsSortingOrder("rarm2"), 15);
    for (const std::string& name : StickmanSkeletonUtils::skeletonLimbs) {
        // These are assertions rather than expectations because at() below would throw for a name
        // without an entry.
        ASSERT_TRUE(StickmanSkeletonUtils::limbsOrderLayers.contains(name)) << name;
        ASSERT_TRUE(StickmanSkeletonUtils::physicsLimbsInfo.contains(name)) << name;
        EXPECT_EQ(StickmanSkeletonUtils::physicsLimbsInfo.at(name).collisionDamageModificator,
                  StickmanSkeletonUtils::collisionDamageModificators.at(name))
            << name;
    }
    EXPECT_FLOAT_EQ(StickmanSkeletonUtils::physicsLimbsInfo.at("spine1").defaultLimbMass, 1.6327f);
}

TEST(StickmanSkeletonTables, ConvertionInfoMissIsTheNullRecord) {
    StickmanPoseConvertionInfoGroup group;
    group.convertionInfos.push_back({"head", Vector3(1, 2, 3), PhysicsUtils::RotationZ(10)});
    EXPECT_EQ(StickmanSkeletonUtils::GetConvertionInfo(group, "head").relativePosition,
              Vector3(1, 2, 3));
    // A miss is a record returned by value, not an error. Callers have to recognise it by its name
    // or its infinite position before using it in a sum.
    const StickmanPoseConvertionInfo miss =
        StickmanSkeletonUtils::GetConvertionInfo(group, "rarm1");
    EXPECT_EQ(miss.limbName, "NULL");
    EXPECT_TRUE(std::isinf(miss.relativePosition.x) && miss.relativePosition.x > 0);
    EXPECT_TRUE(std::isinf(miss.relativePosition.y) && std::isinf(miss.relativePosition.z));
    EXPECT_EQ(miss.relativeRotation, engine::IdentityRotation());
}

TEST(StickmanSkeletonTables, ConnectedLimbsFollowTheTableOrder) {
    engine::Engine engine;
    // The two lists differ in order and content, so the pairs can't simply follow either of them.
    TestSkeleton a({"spine0", "head", "rarm1"});
    TestSkeleton b({"rarm1", "head"});
    const auto connected = StickmanSkeletonUtils::GetConnectedLimbs(a.limbs, b.limbs);
    // There is one pair for each table name, whether or not a skeleton has that limb, and the
    // index equals the limb ID: "spine0" is 1, "rarm1" is 4. A side without the limb is null, so
    // callers must check both.
    ASSERT_EQ(connected.size(), 14u);
    EXPECT_EQ(connected[0].first->GetLimbName(), "head");
    EXPECT_EQ(connected[0].second->GetLimbName(), "head");
    EXPECT_EQ(connected[1].first->GetLimbName(), "spine0");
    EXPECT_EQ(connected[1].second, nullptr);
    EXPECT_EQ(connected[4].second->GetLimbName(), "rarm1");
}

// The engine is a member, so it exists before a test body creates its skeletons and outlives the
// locals of that body.
class StickmanPoseTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(StickmanPoseTest, SavingUnderAnExistingNameReplacesInPlace) {
    TestSkeleton skeleton({"head", "spine0"});
    StickmanSkeletonPoseHolder library;
    // The pose to be replaced sits in the middle, so removing it and appending a new one would
    // show up as a changed order. Its group "left" and its entry "stale" must both be gone
    // afterwards.
    library.poses.push_back({"first", "right", {}});
    library.poses.push_back({"seat", "left", {{"stale", {}}}});
    library.poses.push_back({"last", "right", {}});

    library.SavePose("seat", skeleton);
    ASSERT_EQ(library.poses.size(), 3u);
    EXPECT_EQ(library.poses[1].poseName, "seat");
    EXPECT_EQ(library.poses[1].angleJointsGroup, "right");
    ASSERT_EQ(library.poses[1].limbsLocations.size(), 2u);
    EXPECT_EQ(library.poses[1].limbsLocations[0].limbName, "head");
    EXPECT_EQ(library.poses[1].limbsLocations[1].limbName, "spine0");

    library.SavePose("new", skeleton);
    ASSERT_EQ(library.poses.size(), 4u);
    EXPECT_EQ(library.poses[3].poseName, "new");
    EXPECT_EQ(library.GetPose("missing"), nullptr);
}

TEST_F(StickmanPoseTest, SaveThenApplyRestoresThePlacement) {
    TestSkeleton skeleton({"spine0", "spine1", "head"});
    // The root is moved off the origin and turned, so that stored values differ from world values.
    // Relative to it, "spine1" is at (0, 1, 0) and 30 degrees, "head" at (0.5, 2, 0.2) and 280
    // degrees.
    skeleton.T("spine0").SetPosition({1, 1, 0});
    skeleton.T("spine0").SetEulerAngles({0, 0, 20});
    skeleton.T("spine1").SetPosition({1, 2, 0});
    skeleton.T("spine1").SetEulerAngles({0, 0, 50});
    skeleton.T("head").SetPosition({1.5f, 3, 0.2f});
    skeleton.T("head").SetEulerAngles({0, 0, 300});
    StickmanSkeletonPoseHolder library;
    library.SavePose("default", skeleton);

    // Index 0 is "spine0" because entries follow the skeleton's order. Its offset from itself is
    // zero, but its rotation is stored as it stands in the world, as there is no other limb to
    // measure it from.
    const StickmanSkeletonLimbLocation& root = library.poses[0].limbsLocations[0].limbLocation;
    EXPECT_EQ(root.position, Vector3(0, 0, 0));
    EXPECT_NEAR(engine::EulerZ(root.rotation), 20, 1e-3);

    // The root is left alone here: a pose is laid out around its current place, so moving it would
    // move the expected positions too.
    skeleton.T("spine1").SetPosition({-4, 0, 0});
    skeleton.T("spine1").SetEulerAngles({0, 0, 170});
    skeleton.T("head").SetPosition({9, 9, 9});
    library.ApplyPose("default", skeleton);
    EXPECT_NEAR(glm::length(skeleton.T("spine1").Position() - Vector3(1, 2, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::length(skeleton.T("head").Position() - Vector3(1.5f, 3, 0.2f)), 0, 1e-5);
    // Root plus stored angle gives the old values back: 20 + 30 = 50 and 20 + 280 = 300.
    EXPECT_NEAR(Z(skeleton.T("spine1")), 50, 1e-3);
    EXPECT_NEAR(Z(skeleton.T("head")), 300, 1e-3);

    // A name that is not in the library changes nothing.
    skeleton.T("head").SetPosition({7, 7, 7});
    library.ApplyPose("no such pose", skeleton);
    EXPECT_EQ(skeleton.T("head").Position(), Vector3(7, 7, 7));
}

TEST_F(StickmanPoseTest, OffsetsDoNotTurnWithTheRootButAnglesDo) {
    TestSkeleton skeleton({"spine0", "rarm1"});
    StickmanSkeletonPose pose{"p", "right", {}};
    // Entries for the root come first, so the limb after it is worked out from the new root
    // rotation.
    pose.limbsLocations.push_back({"spine0", {Vector3(0), PhysicsUtils::RotationZ(90)}});
    pose.limbsLocations.push_back({"rarm1", {Vector3(1, 0, 0), PhysicsUtils::RotationZ(30)}});
    skeleton.T("spine0").SetPosition({2, 0, 0});
    StickmanSkeletonPoseHolder::ApplyPose(pose, skeleton);
    // The root keeps its place (its stored offset is zero) and takes the stored rotation.
    EXPECT_EQ(skeleton.T("spine0").Position(), Vector3(2, 0, 0));
    EXPECT_NEAR(Z(skeleton.T("spine0")), 90, 1e-3);
    // The offset is world space: not turned by the root's 90 degrees.
    EXPECT_NEAR(glm::length(skeleton.T("rarm1").Position() - Vector3(3, 0, 0)), 0, 1e-5);
    // Angles do add up: 90 from the root and 30 stored make 120. Had the offset turned as well,
    // the arm would be at (2, 1, 0).
    EXPECT_NEAR(Z(skeleton.T("rarm1")), 120, 1e-3);
}

TEST_F(StickmanPoseTest, EntriesBeforeTheRootUseItsOldRotation) {
    // The same entries in two orders: the limb stored before "spine0" turns with the root's
    // rotation from before the pose, the one after it with the new rotation.
    for (const bool rootFirst : {true, false}) {
        TestSkeleton skeleton({"spine0", "head"});
        // The starting angle has to differ from the stored 90, or both orders would give the same
        // result. Root first gives 90 + 30 = 120, head first 10 + 30 = 40.
        skeleton.T("spine0").SetEulerAngles({0, 0, 10});
        const StickmanSkeletonLimbLocationHolder rootEntry{
            "spine0", {Vector3(0), PhysicsUtils::RotationZ(90)}};
        const StickmanSkeletonLimbLocationHolder headEntry{
            "head", {Vector3(0, 1, 0), PhysicsUtils::RotationZ(30)}};
        StickmanSkeletonPose pose{"p", "right", {}};
        pose.limbsLocations =
            rootFirst ? std::vector{rootEntry, headEntry} : std::vector{headEntry, rootEntry};
        StickmanSkeletonPoseHolder::ApplyPose(pose, skeleton);
        EXPECT_NEAR(Z(skeleton.T("head")), rootFirst ? 120 : 40, 1e-3) << rootFirst;
        // The root ends at the same angle in both orders; its own result does not depend on the
        // other entries.
        EXPECT_NEAR(Z(skeleton.T("spine0")), 90, 1e-3);
    }
}

TEST_F(StickmanPoseTest, MissingLimbsAreSkippedNotFatal) {
    TestSkeleton skeleton({"spine0"});
    StickmanSkeletonPose pose{"p", "right", {}};
    // The unknown limb stands before the known one, so the test also shows that the loop goes on
    // after skipping it.
    pose.limbsLocations.push_back({"tail", {Vector3(1, 0, 0), engine::IdentityRotation()}});
    pose.limbsLocations.push_back({"spine0", {Vector3(0), PhysicsUtils::RotationZ(45)}});
    StickmanSkeletonPoseHolder::ApplyPose(pose, skeleton);
    EXPECT_NEAR(Z(skeleton.T("spine0")), 45, 1e-3);
    // Without "spine0" there is nothing to measure offsets from. The pose is still added under its
    // name, but with no entries, so even the existing "head" is not stored.
    TestSkeleton headless({"head"});
    StickmanSkeletonPoseHolder library;
    library.SavePose("p", headless);
    ASSERT_EQ(library.poses.size(), 1u);
    EXPECT_TRUE(library.poses[0].limbsLocations.empty());
}

TEST(StickmanAngles, Clamps) {
    struct Case {
        float in, standart, arms;
    };
    // The first clamp brings these angles into [-180, 180): 190 - 360 = -170, and 180 itself
    // becomes -180. The arms version only lifts angles below -180, as in -190 + 360 = 170, and
    // leaves 190 and 250 alone, so an arm can pass 180 without a jump in its angle.
    for (const Case c :
         {Case{190, -170, 190}, Case{-190, 10, 170}, Case{-180, 0, -180}, Case{179, 179, 179},
          Case{180, -180, 180}, Case{250, -110, 250}, Case{-10, -10, -10}}) {
        EXPECT_FLOAT_EQ(PhysicsUtils::StandartClampAngle(c.in), c.standart) << c.in;
        EXPECT_FLOAT_EQ(PhysicsUtils::ArmsClampAngle(c.in), c.arms) << c.in;
    }
}

TEST(StickmanAngles, SignedAngles) {
    const auto id = engine::IdentityRotation();
    EXPECT_NEAR(
        PhysicsUtils::GetSignedAngle(PhysicsUtils::RotationZ(33), PhysicsUtils::RotationZ(33)), 0,
        1e-4);
    EXPECT_NEAR(PhysicsUtils::GetSignedAngle(id, PhysicsUtils::RotationZ(90)), 90, 1e-4);
    // The short way across the seam counts: from 170 to -170 is 20 degrees, not -340.
    EXPECT_NEAR(
        PhysicsUtils::GetSignedAngle(PhysicsUtils::RotationZ(170), PhysicsUtils::RotationZ(-170)),
        20, 1e-3);
    // The vector form measures from straight up and grows toward the right, so (0, 1) is 0 and (1,
    // 0) is 90.
    EXPECT_NEAR(PhysicsUtils::GetSignedAngle(engine::Vector2(1, 0)), 90, 1e-4);
    EXPECT_NEAR(PhysicsUtils::GetSignedAngle(engine::Vector2(0, 1)), 0, 1e-4);
    // The range here is (-180, 180], closed at the other end than StandartClampAngle: -180 becomes
    // 180, and 540 - 360 is 180 as well.
    EXPECT_FLOAT_EQ(PhysicsUtils::WrapAngle(-180), 180);
    EXPECT_FLOAT_EQ(PhysicsUtils::WrapAngle(540), 180);
    EXPECT_FLOAT_EQ(PhysicsUtils::WrapAngle(-190), 170);
}

TEST(StickmanAngles, LayerMasks) {
    EXPECT_TRUE(PhysicsUtils::LayerIsInLayerMask(8, 1u << 8));
    EXPECT_FALSE(PhysicsUtils::LayerIsInLayerMask(9, 1u << 8));
    // The layer number wraps at 32 bits: 40 - 32 = 8, so layer 40 matches the bit of layer 8.
    EXPECT_TRUE(PhysicsUtils::LayerIsInLayerMask(40, 1u << 8));
    // The top bit needs the unsigned 1u, which keeps the shift clear of the sign bit.
    EXPECT_TRUE(PhysicsUtils::LayerIsInLayerMask(31, 1u << 31));
}

}  // namespace
