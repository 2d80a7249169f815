#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ClassRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Receives the test clips' events and remembers when they came.
class JumpReceiver : public Behaviour {
public:
    std::vector<float> takeOffs;
    std::vector<float> steps;
    std::vector<int> landings;
    Animator* playOnTakeOff = nullptr;
    void TakeOff() {
        takeOffs.push_back(Time::GameTime());
        if (playOnTakeOff) playOnTakeOff->Play("stunt");
    }
    void Step() { steps.push_back(Time::GameTime()); }
    void Landed(int height) { landings.push_back(height); }
    static void Describe(FieldBuilder<Component>& f) {
        f.Message("TakeOff", &JumpReceiver::TakeOff)
            .Message("Step", &JumpReceiver::Step)
            .Message("Landed", &JumpReceiver::Landed);
    }
};

// Records the animated value the per-frame and late hooks see.
class HookProbe : public Behaviour {
public:
    Transform* body = nullptr;
    float seenInUpdate = -1.0f;
    float seenInLateUpdate = -1.0f;
    void Update() override { seenInUpdate = body->LocalPosition().x; }
    void LateUpdate() override { seenInLateUpdate = body->LocalPosition().x; }
};

}  // namespace

WRECKWAY_REGISTER_COMPONENT(JumpReceiver)

namespace {

constexpr float frame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Stickman");
        body = &GameObject::Create("Body", &root->GetTransform())->GetTransform();
        receiver = root->AddComponent<JumpReceiver>();
        animator = root->AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("Animations/Test/Locomotion"));
        ASSERT_TRUE(animator->controller);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(frame);
    }
    float X() const { return body->LocalPosition().x; }

    Engine engine;
    GameObject* root = nullptr;
    Transform* body = nullptr;
    JumpReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, CrossFadeBlendsWeightsOverItsSeconds) {
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "standing_idle");
    ASSERT_TRUE(animator->CrossFade("run", 0.5f));
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "run");

    // Idle holds Body at x 0, run at x 10: the pose moves with the weights.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(animator->StateWeight("run"), 0.5f, 1e-3f);
    EXPECT_NEAR(animator->StateWeight("standing_idle"), 0.5f, 1e-3f);
    EXPECT_NEAR(X(), 5.0f, 1e-2f);

    // A second cross-fade half-way fades both earlier states out from where they stood.
    ASSERT_TRUE(animator->CrossFade("standing_idle", 0.2f));
    engine.Frame(0.1f);
    EXPECT_NEAR(animator->StateWeight("run"), 0.25f, 1e-3f);
    EXPECT_NEAR(animator->StateWeight("standing_idle"), 0.75f, 1e-3f);
    EXPECT_NEAR(X(), 2.5f, 1e-2f);
    // Asking again for the state being faded to does not restart the fade.
    ASSERT_TRUE(animator->CrossFade("standing_idle", 0.2f));
    engine.Frame(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(animator->StateWeight("standing_idle"), 1.0f, 1e-6f);
    EXPECT_NEAR(X(), 0.0f, 1e-5f);

    // Play switches at once; a cross-fade of 0 seconds does too.
    ASSERT_TRUE(animator->Play("run"));
    EXPECT_FALSE(animator->IsInTransition());
    engine.Frame(frame);
    EXPECT_NEAR(X(), 10.0f, 1e-5f);
    ASSERT_TRUE(animator->CrossFade("standing_idle", 0.0f));
    EXPECT_FALSE(animator->IsInTransition());

    LogCapture log;
    EXPECT_FALSE(animator->Play("moonwalk"));
    EXPECT_FALSE(animator->CrossFade("moonwalk", 0.3f));
    EXPECT_EQ(log.Count("Animator on \"Stickman\": no state \"moonwalk\""), 1);
    EXPECT_EQ(animator->CurrentStateName(), "standing_idle");
}

TEST_F(AnimatorTest, EventIsCalledOnceAtItsTime) {
    Frames(1);
    const float start = Time::GameTime();
    animator->CrossFade("jump_from_position_blend", 0.5f);
    Frames(120);
    // Both clips of the blend carry the take-off: it is called once, 0.4 s into the jump.
    ASSERT_EQ(receiver->takeOffs.size(), 1u);
    EXPECT_NEAR(receiver->takeOffs[0] - start, 0.4f, frame + 1e-4f);
    EXPECT_GE(receiver->takeOffs[0] - start, 0.4f - 1e-4f);

    // A looping clip calls its event once per loop: run lasts 1 s with a step at 0.25 s.
    animator->Play("run");
    Frames(3 * 60);
    EXPECT_EQ(receiver->steps.size(), 3u);
    // The run speed parameter doubles the rate of steps.
    animator->SetFloat("RunSpeed", 2.0f);
    Frames(60);
    EXPECT_EQ(receiver->steps.size(), 5u);

    // A receiver that takes an argument gets the event's; one at the very end of a clip that does
    // not loop is still called.
    animator->Play("stunt");
    Frames(30);
    ASSERT_EQ(receiver->landings.size(), 1u);
    EXPECT_EQ(receiver->landings[0], 3);
}

TEST_F(AnimatorTest, EventReceiverMayChangeStates) {
    receiver->playOnTakeOff = animator;
    animator->Play("jump_from_position_blend");
    Frames(30);
    ASSERT_EQ(receiver->takeOffs.size(), 1u);
    EXPECT_EQ(animator->CurrentStateName(), "stunt");
}

TEST_F(AnimatorTest, ExitTransitionFadesToTheNextState) {
    animator->Play("jump_from_position_blend");
    Frames(59);
    EXPECT_EQ(animator->CurrentStateName(), "jump_from_position_blend");
    Frames(2);  // the jump's 1 s is over: a 0.2 s fade back to idle begins
    EXPECT_EQ(animator->CurrentStateName(), "standing_idle");
    EXPECT_TRUE(animator->IsInTransition());
    Frames(12);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(animator->StateWeight("standing_idle"), 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, BlendFollowsItsParameter) {
    struct Case {
        float direction;
        float x;  // forward clip ends at x 4
        float y;  // up clip ends at y 2
    };
    // The up clip animates only y and the forward clip only x; what one leaves out the other's
    // share takes from the rest pose (0).
    const Case cases[] = {
        {0.0f, 0.0f, 2.0f}, {0.25f, 1.0f, 1.5f}, {1.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 0.0f}};
    for (const Case& c : cases) {
        animator->SetFloat("JumpFromPositionDirection", c.direction);
        animator->Play("jump_from_position_blend", 0, 1.0f);
        animator->Step(0.0f);
        EXPECT_NEAR(X(), c.x, 1e-4f) << c.direction;
        EXPECT_NEAR(body->LocalPosition().y, c.y, 1e-4f) << c.direction;
    }
}

TEST_F(AnimatorTest, SpeedsLayersAndEnabledFlag) {
    // The stunt state runs at speed 2: its 0.5 s clip (0 to 90 degrees) ends after 0.25 s.
    animator->Play("stunt");
    Frames(6);  // 0.1 s
    EXPECT_NEAR(body->LocalEulerAngles().z, 36.0f, 0.01f);
    animator->speed = 0.5f;
    Frames(6);
    EXPECT_NEAR(body->LocalEulerAngles().z, 54.0f, 0.01f);
    // Speed 0 freezes the pose (the giant's animation stops when the cage closes).
    animator->speed = 0.0f;
    Frames(30);
    EXPECT_NEAR(body->LocalEulerAngles().z, 54.0f, 0.01f);
    animator->speed = 1.0f;

    // A disabled animator leaves its objects alone; enabled again it carries on.
    animator->Play("run");
    animator->SetEnabled(false);
    Frames(5);
    EXPECT_NEAR(X(), 0.0f, 1e-5f);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(X(), 10.0f, 1e-5f);

    // Layer 1 holds x at 20; at weight 0.25 it moves the base layer's 10 a quarter of the way.
    EXPECT_EQ(animator->GetLayerIndex("JointsFrequency"), 1);
    animator->SetLayerWeight(1, 0.25f);
    Frames(1);
    EXPECT_NEAR(X(), 12.5f, 1e-4f);
}

TEST_F(AnimatorTest, RunsInGameTimeBetweenUpdateAndLateUpdate) {
    HookProbe* probe = root->AddComponent<HookProbe>();
    probe->body = body;
    Frames(1);
    animator->Play("run");
    Frames(1);
    EXPECT_NEAR(probe->seenInUpdate, 0.0f, 1e-5f);  // the frame's pose is not written yet
    EXPECT_NEAR(probe->seenInLateUpdate, 10.0f, 1e-5f);

    // Slow motion slows the animator with the game clock.
    animator->Play("stunt");
    Time::SetTimeScale(0.5f);
    Frames(6);
    EXPECT_NEAR(body->LocalEulerAngles().z, 18.0f, 0.01f);
    // Paused, the clock and the animator stop.
    engine.SetPaused(true);
    Frames(6);
    EXPECT_NEAR(body->LocalEulerAngles().z, 18.0f, 0.01f);
    EXPECT_EQ(engine.GetSystem<AnimationSystem>().Count(), 1);
}

TEST_F(AnimatorTest, UndeclaredParameterIsKeptAndReportedOnce) {
    LogCapture log;
    animator->SetFloat("speed", 60.0f);
    animator->SetFloat("speed", 30.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 30.0f);
    EXPECT_EQ(log.Count("Animator on \"Stickman\": parameter \"speed\" is not declared"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
}

TEST_F(AnimatorTest, ControllerSwappedThroughTheFieldStartsOver) {
    animator->Play("lean", 1);
    Frames(1);
    std::string fault;
    animator->controller = AnimatorController::FromJson(
        Json::parse(
            R"({"layers": [{"states": [{"name": "wave", "clip": "Animations/Test/Stunt"}]}]})"),
        "wave", fault);
    ASSERT_TRUE(animator->controller) << fault;
    // Until the animator next runs it knows the old layers only; asking about them is safe.
    EXPECT_EQ(animator->CurrentStateName(1), "");
    EXPECT_FLOAT_EQ(animator->StateWeight("lean", 1), 0.0f);
    Frames(6);
    EXPECT_EQ(animator->LayerCount(), 1);
    EXPECT_EQ(animator->CurrentStateName(), "wave");
    EXPECT_NEAR(body->LocalEulerAngles().z, 18.0f, 0.01f);
}

}  // namespace
