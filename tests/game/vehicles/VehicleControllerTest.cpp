/*
 * Spawns vehicles from their templates into a stepped physics world and checks how they answer
 * gas, arrow keys, nitro, impacts, speed and destruction. Tests usually take the settled bike from
 * the fixture, set an input or a velocity by hand, step the world and read torques, wheels, bodies
 * or sound back. An input has to come before the step that acts on it, and a destroyed object is
 * looked for a step later, because removal waits for the frame to end. Wheel collisions and gear
 * effects arrive in the fixture's two recorders. On the bike, wheel 0 is the driven rear wheel and
 * wheel 1 the free front one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/PrefKeys.h"
#include "tests/game/vehicles/VehicleTestKit.h"

namespace vehicletest {
namespace {

// gtest builds a new fixture for each test, so the counts in both recorders start from nothing. As
// members of the derived struct they are constructed after the VehicleWorld base and destroyed
// before it.
struct VehicleControllerTest : VehicleWorld {
    // The bike standing on flat ground, settled on its suspension.
    VehicleController* Bike(const Vector3& at = Vector3(0.0f, 0.6f, 0.0f)) {
        // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0. It reaches
        // from x = -200 to x = 200, so a ride does not run off its end.
        Block(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 4.0f));
        VehicleController* bike = SpawnTemplate("Vehicles/Bike", at);
        Steps(40);
        return bike;
    }
    // Tearing a wheel off destroys its physics wheel, so fetch the pointer again rather than keep
    // it across a detach.
    static WheelCollider* Wheel(VehicleController& v, int i) {
        return v.wheels[static_cast<size_t>(i)].physicsWheel.Get();
    }
    RecordingLevel level;
    RecordingEffects effects;
};

TEST_F(VehicleControllerTest, CatalogueVehiclesDriveDownASlopeUnderFullGas) {
    for (const char* name :
         {"Vehicles/Bike", "Vehicles/Car", "Vehicles/Cart", "Vehicles/RocketBoard",
          "Vehicles/MonsterTruck", "Vehicles/Dragster"}) {
        SCOPED_TRACE(name);
        Slope(12.0f);
        // A turn of -12 degrees about z tips +x downhill. The spawn offset is turned as well, so
        // both vehicles start 0.7 out along the slope's normal, 2.5 apart in z.
        const Quaternion along = glm::angleAxis(glm::radians(-12.0f), Vector3(0, 0, 1));
        VehicleController* coasting = SpawnTemplate(name, along * Vector3(0.0f, 0.7f, 0.0f), along);
        VehicleController* driven = SpawnTemplate(name, along * Vector3(0.0f, 0.7f, 2.5f), along);
        ASSERT_TRUE(coasting && driven);
        Steps(15);
        const Vector3 start = driven->GetTransform().Position();
        // Input is given again before each step, while the coasting twin gets none, so the gas is
        // what sets the two apart at the end.
        for (int i = 0; i < 100; ++i) {
            driven->VehicleInput(game::VehicleInput{1.0f});
            Steps(1);
        }
        const Vector3 travelled = driven->GetTransform().Position() - start;
        // Down the slope, faster than the same vehicle rolling without gas, wheels on the road.
        EXPECT_GT(travelled.x, 4.0f);
        EXPECT_LT(travelled.y, 0.0f);
        EXPECT_GT(driven->velocityTrackObject->Velocity().x,
                  coasting->velocityTrackObject->Velocity().x + 1.0f);
        EXPECT_TRUE(driven->inputWasApplied);
        EXPECT_TRUE(Wheel(*driven, 0)->IsGrounded());
        const Vector3 up = driven->GetTransform().Up();
        EXPECT_GT(up.y, 0.8f) << "the vehicle stays upright";
        EXPECT_NEAR(driven->GetTransform().Position().z, 2.5f, 1e-3f) << "it stays in its plane";
        // The roots are collected before the loop destroys them. The slope and both vehicles go,
        // and the step after it lets the removal finish before the next name builds its own slope.
        const std::vector<GameObject*> roots = engine.ActiveScene().Roots();
        for (GameObject* go : roots)
            Object::Destroy(go);
        Steps(1);
    }
}

TEST_F(VehicleControllerTest, NitroBoostsOnlyAtFullGas) {
    VehicleController* bike = Bike();
    ASSERT_NE(bike, nullptr);
    bike->nitroUsed = true;
    // EnableNitro shows the flame's object; whether that flame emits is a separate matter, decided
    // by the gas in the cases below.
    bike->EnableNitro(true);
    ParticleSystem* flame = bike->nitroParticle.Get();
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->GetGameObject().ActiveSelf());
    const float max = bike->maxMotorTorque;
    struct Case {
        float gas;
        float torque;
        bool flameOn;
    };
    // Nitro multiplies the torque by 1.2 at gas 1 and not just below it: with a maximum of 100,
    // gas 1 gives 120 and gas 0.999 gives 99.9. Lower gas follows the full-gas case so that the
    // flame is also seen to go out again.
    for (const Case& c : {Case{0.5f, 0.5f * max, false}, Case{1.0f, 1.2f * max, true},
                          Case{0.999f, 0.999f * max, false}, Case{0.0f, 0.0f, false}}) {
        SCOPED_TRACE(c.gas);
        bike->VehicleInput(game::VehicleInput{c.gas});
        Steps(1);
        EXPECT_FLOAT_EQ(bike->CurrentMotorTorque(), c.torque);
        EXPECT_FLOAT_EQ(Wheel(*bike, 0)->motorTorque, c.torque) << "the driven wheel";
        EXPECT_FLOAT_EQ(Wheel(*bike, 1)->motorTorque, 0.0f) << "the free wheel";
        EXPECT_EQ(flame->emissionEnabled, c.flameOn);
    }
    // Without a flame there is no nitro, fitted or not.
    bike->nitroParticle.Reset();
    bike->VehicleInput(game::VehicleInput{1.0f});
    Steps(1);
    // nitroUsed is still true here, so the missing flame alone brings the torque from 1.2 times
    // the maximum back to the maximum.
    EXPECT_FLOAT_EQ(bike->CurrentMotorTorque(), max);
}

TEST_F(VehicleControllerTest, ArrowKeysOverrideTheGasButNitroFollowsTheGas) {
    VehicleController* bike = Bike();
    bike->nitroUsed = true;
    auto& input = engine.GetSystem<InputSystem>();
    input.Queue(InputEvent::Key(KeyCode::left_arrow, true));
    Steps(30);  // the axis eases to full
    const float axis = Input::GetAxis("Horizontal");
    // Stops the test if the key never reached the axis; the torque checks below would otherwise
    // fail for a reason that has nothing to do with the vehicle.
    ASSERT_LT(axis, -0.99f);
    bike->VehicleInput(game::VehicleInput{0.0f});
    Steps(1);
    // With gas 0 the torque still reaches the full negative maximum, so the axis has replaced the
    // gas rather than been added to it.
    EXPECT_FLOAT_EQ(bike->CurrentMotorTorque(), -bike->maxMotorTorque);
    EXPECT_FALSE(bike->nitroParticle->emissionEnabled);
    bike->VehicleInput(game::VehicleInput{1.0f});
    Steps(1);
    // Direction and size come from the axis, the factor 1.2 from the gas being full: a maximum of
    // 100 gives -120.
    EXPECT_FLOAT_EQ(bike->CurrentMotorTorque(), -bike->maxMotorTorque * 1.2f);
    EXPECT_TRUE(bike->nitroParticle->emissionEnabled);
    input.Queue(InputEvent::Key(KeyCode::left_arrow, false));
}

TEST_F(VehicleControllerTest, AWheelTearsOffOnlyWhenItSlowsPastItsThreshold) {
    VehicleController* bike = Bike();
    ASSERT_EQ(bike->wheels.size(), 2u);
    // The default threshold (the bike's content sets a smaller one).
    EXPECT_FLOAT_EQ(game::WheelJoint{}.breakVelocityDelta, 0.3f);
    // The cases below sit just either side of 0.3, so the bike's own smaller threshold has to make
    // way for the default.
    bike->wheels[1].breakVelocityDelta = game::WheelJoint{}.breakVelocityDelta;
    struct Case {
        float previous;  // displacement of the step before
        float current;   // displacement of this step
        bool tears;
    };
    // What counts is the loss from one step to the next: 0 to 5 is a gain and tears nothing, 0.29
    // to 0 stays under 0.3, 0.31 to 0 exceeds it. The tearing case must stay last, because the
    // wheel remains detached and the collision count is not reset between cases.
    for (const Case& c :
         {Case{0.0f, 5.0f, false}, Case{0.29f, 0.0f, false}, Case{0.31f, 0.0f, true}}) {
        SCOPED_TRACE(c.previous);
        game::WheelVelocityInfo& info = bike->wheelsVelocities[1];
        Vector3 pose;
        Quaternion rotation;
        Wheel(*bike, 1)->GetWorldPose(pose, rotation);
        // The wheel stays where it is and its last position is moved back instead, so the call
        // sees a displacement of c.current. Both values are written for each case, so nothing
        // depends on what the previous call left in them.
        info.lastPosition = pose - Vector3(c.current, 0.0f, 0.0f);
        info.velocityMagnitude = c.previous;
        bike->ResolveWheelsCollision();
        EXPECT_EQ(bike->wheels[1].detached, c.tears);
        EXPECT_EQ(level.wheelCollisions, c.tears ? 1 : 0);
        EXPECT_FALSE(bike->wheels[0].detached);
    }
    // The largest change is kept whichever way it goes: the 5.0 comes from the first case, where
    // the wheel sped up, and the later 0.29 and 0.31 do not lower it.
    EXPECT_FLOAT_EQ(bike->wheelsVelocities[1].maxVelocityDiff, 5.0f);
    ASSERT_EQ(effects.gears.size(), 1u);
    const Vector3 gearsAt = effects.gears[0].position;
    EXPECT_NEAR(gearsAt.x, 0.65f, 0.05f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 for a
    // match; abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(effects.gears[0].rotation, Euler(0.0f, 45.0f, 0.0f))), 1.0f,
                1e-5f);
}

TEST_F(VehicleControllerTest, HittingABarrierTearsTheFrontWheelOffWithGears) {
    Block(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 4.0f));
    // Centred at x = 12 and 0.4 wide, the barrier shows its near face at x = 11.8. That is why the
    // gears, which appear where the wheel broke, are expected beyond x = 10.
    Block(Vector3(12.0f, 1.0f, 0.0f), Vector3(0.4f, 2.0f, 4.0f), 0.0f, "Barrier");
    VehicleController* bike = SpawnTemplate("Vehicles/Bike", Vector3(0.0f, 0.6f, 0.0f));
    Steps(20);
    bike->velocityTrackObject->SetVelocity(Vector3(22.0f, 0.0f, 0.0f));
    // Leaves the loop on the step that reports the first impact, so the checks below see the wheel
    // just after it came off; 50 steps is the limit if nothing is hit.
    for (int i = 0; i < 50 && level.wheelCollisions == 0; ++i) {
        bike->VehicleInput(game::VehicleInput{1.0f});
        Steps(1);
    }
    ASSERT_GE(level.wheelCollisions, 1) << "the dismount arrow hears of the impact";
    EXPECT_TRUE(bike->wheels[1].detached) << "the front wheel hit first";
    ASSERT_FALSE(effects.gears.empty());
    EXPECT_GT(effects.gears[0].position.x, 10.0f);

    // The torn wheel is a loose body of its own in the plane, carrying its picture.
    Transform* loose = bike->wheels[1].wheelCollision.Get();
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Parent(), nullptr);
    auto* body = loose->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Freezing z movement and the x and y rotations leaves the wheel free to move in x and y and
    // to roll about z.
    EXPECT_TRUE(HasConstraint(body->constraints, RigidbodyConstraints::freeze_position_z));
    EXPECT_TRUE(HasConstraint(body->constraints, RigidbodyConstraints::freeze_rotation_x |
                                                     RigidbodyConstraints::freeze_rotation_y));
    EXPECT_FLOAT_EQ(body->mass, 8.0f);
    EXPECT_EQ(loose->ChildCount(), 1) << "the wheel's picture went with it";
    // The physics wheel is destroyed at the tear-off but goes with the end of the frame, so its
    // reference is tested after a step.
    Steps(1);
    EXPECT_FALSE(bike->wheels[1].physicsWheel.IsLiving());
    // A wheel torn off by impact gets no push, only a forward spin.
    EXPECT_GT(body->AngularVelocity().z, 0.0f);
    Steps(30);
    EXPECT_TRUE(std::isfinite(loose->Position().x));
    EXPECT_NEAR(loose->Position().z, 0.0f, 1e-3f);
}

TEST_F(VehicleControllerTest, DetachingAllWheelsTouchesOnlyThoseStillOnAndPushesAlongTheTravel) {
    VehicleController* bike = Bike(Vector3(0.0f, 0.6f, 0.0f));
    bike->DetachWheel(1);
    const size_t gearsAfterFirst = effects.gears.size();
    Transform* frontLoose = bike->wheels[1].wheelCollision.Get();
    auto* frontBody = frontLoose->GetComponent<Rigidbody>();
    // Moving left: the rear wheel is pushed left and spun backwards.
    bike->velocityTrackObject->SetVelocity(Vector3(-8.0f, 0.0f, 0.0f));
    Steps(3);
    // The picture is fetched before the detach, since the physics wheel that leads to it is gone
    // afterwards.
    Transform* rearVisual = bike->wheels[0].physicsWheel->GetTransform().GetChild(0);
    bike->DetachAllWheels();
    EXPECT_EQ(effects.gears.size(), gearsAfterFirst + 1) << "only the rear wheel was still on";
    // Detaching gives a wheel a Rigidbody of its own. A second body on the front wheel, or a
    // different one, would mean it had been detached twice.
    EXPECT_EQ(frontLoose->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(frontBody, frontLoose->GetComponent<Rigidbody>());
    auto* rearBody = bike->wheels[0].wheelCollision->GetComponent<Rigidbody>();
    ASSERT_NE(rearBody, nullptr);
    // The push shows in the velocity after the next step, so the speed is read first and compared
    // across that step.
    const float before = rearBody->Velocity().x;
    Steps(1);
    EXPECT_LT(rearBody->Velocity().x, before - 1.0f);
    EXPECT_LT(rearBody->AngularVelocity().z, 0.0f);

    bike->DetachAllWheels();
    EXPECT_EQ(effects.gears.size(), gearsAfterFirst + 1) << "a second call does nothing";
    // The torn wheels are neither driven nor moved by the vehicle any more.
    const Vector3 visualAt = rearVisual->Position();
    bike->VehicleInput(game::VehicleInput{1.0f});
    // A kinematic body ignores gravity and contacts, so if the picture moved now, the vehicle
    // would have to be the one moving it.
    rearBody->SetKinematic(true);
    Steps(5);
    EXPECT_FLOAT_EQ(glm::length(rearVisual->Position() - visualAt), 0.0f);
    EXPECT_EQ(level.wheelCollisions, 0) << "torn off by the game flow, not by impact";
}

TEST_F(VehicleControllerTest, EngineSoundFollowsThePitchCurve) {
    GameObject* go = GameObject::Create("Engine");
    auto* body = go->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* source = go->AddComponent<AudioSource>();
    auto* vehicle = go->AddComponent<VehicleController>();
    // No template is used: the source, the body and the curve are set by hand, so the expected
    // values do not depend on the content of a real vehicle.
    vehicle->audioSource.Reset(source);
    vehicle->velocityTrackObject.Reset(body);
    vehicle->pitchCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 2.0f);
    struct Case {
        float speed;
        float response;
    };
    // Speeds from 0.1 to 1 are mapped to 0 to 1 before the curve is read, and clamped outside that
    // range. For 0.55 that is 0.45 / 0.9 = 0.5, and the curve gives 0.5 + 0.5 * 1.5 = 1.25.
    for (const Case& c : {Case{0.0f, 0.5f}, Case{0.1f, 0.5f}, Case{0.55f, 1.25f}, Case{1.0f, 2.0f},
                          Case{30.0f, 2.0f}}) {
        SCOPED_TRACE(c.speed);
        // The velocity points straight up, which shows that speed in any direction counts and not
        // just travel along x. Gravity is off so that the step does not change it.
        body->SetVelocity(Vector3(0.0f, c.speed, 0.0f));
        Steps(1);
        EXPECT_NEAR(source->pitch, c.response, 1e-4f);
        EXPECT_NEAR(source->volume, 0.09f * 0.5f * c.response, 1e-5f);
    }
}

TEST_F(VehicleControllerTest, SoundSwitchedOffInThePreferencesSilencesTheEngine) {
    // The preference is stored before the bike is spawned, so the vehicle finds it already
    // switched off when it starts.
    Preferences::SetInt(game::PrefKeys::soundOn, 0);
    Preferences::Save();
    VehicleController* bike = Bike();
    EXPECT_FALSE(bike->useSound);
    // Speed 5 is far above 1, where the pitch range ends, so the silence cannot come from a bike
    // standing still.
    bike->velocityTrackObject->SetVelocity(Vector3(5.0f, 0.0f, 0.0f));
    Steps(2);
    EXPECT_FLOAT_EQ(bike->audioSource->volume, 0.0f);
}

TEST_F(VehicleControllerTest, PartsAndRootAreFoundByNameAndObject) {
    VehicleController* bike = Bike();
    const game::VehiclePart* seat = bike->GetPart("Seat");
    ASSERT_NE(seat, nullptr);
    // Both lookups must return the same entry, not merely equal ones, hence the comparison of
    // pointers.
    EXPECT_EQ(bike->GetPart(seat->partObject.Get()), seat);
    EXPECT_EQ(bike->GetPart("seat"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(bike->GetPart(&bike->GetGameObject()), nullptr);
    EXPECT_NE(bike->GetPart("Handlebar"), nullptr);
    EXPECT_NE(bike->GetPart("FootPeg"), nullptr);
    EXPECT_NEAR(glm::length(bike->GetRootPosition() - bike->rootPositionHolder->Position()), 0.0f,
                1e-6f);
    EXPECT_TRUE(bike->followRoot && bike->cameraFollowTarget);
}

// The seat frame the parts sit on is a body of its own: it leaves the chassis' hierarchy, rides
// with the chassis on its drive, and goes when the vehicle goes.
TEST_F(VehicleControllerTest, TheSeatFrameRidesAlongAsABodyOfItsOwnAndGoesWithTheVehicle) {
    VehicleController* bike = Bike();
    GameObject* frame =
        &bike->GetPart("Seat")->partObject->GetTransform().Parent()->GetGameObject();
    ASSERT_NE(frame->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(frame->GetTransform().Parent(), nullptr);
    // The offset is taken in world axes once the bike has settled. It can be compared again later
    // because the ground is flat; a bike that pitched would swing the offset round with it.
    const Vector3 offset = frame->GetTransform().Position() - bike->GetTransform().Position();
    for (int i = 0; i < 60; ++i) {
        bike->VehicleInput(game::VehicleInput{1.0f});
        Steps(1);
    }
    EXPECT_GT(bike->GetTransform().Position().x, 2.0f);
    EXPECT_LT(
        glm::length(frame->GetTransform().Position() - bike->GetTransform().Position() - offset),
        0.05f)
        << "the drive holds it in place while the bike rides";

    // A Ref turns false when its object is destroyed, whereas the raw frame pointer would be left
    // dangling and could not be asked.
    const Ref<GameObject> held(frame);
    Object::Destroy(&bike->GetGameObject());
    Steps(2);  // it is destroyed with the vehicle, and gone by the next frame
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace vehicletest
