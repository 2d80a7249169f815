/*
 * Drives an engine frame by frame and checks the order of hooks, when destruction takes effect,
 * scene changes, searches, transforms and time. Recorder writes each hook it receives to one
 * shared journal, and tests compare that with an expected list, clearing it between steps.
 * GameObject::Create takes no engine, so objects go to the current one: the fixture's, or a local
 * engine while that is alive. Most steps depend on how much time has passed, with each frame
 * standing for 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Shared by all recorders, so hooks of several objects would appear in the order they ran. SetUp
// clears it because it outlives each test.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    // AddComponent wakes a component on an active object at once, so a tag set afterwards misses
    // the first Awake and OnEnable. Setting it in time needs an inactive object.
    std::string tag = "r";
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { journal.push_back(tag + ".Quit"); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
};

TEST_F(CoreTest, HooksRunInLifecycleOrder) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    // 1/60 s per frame: the first frame holds no 0.02 s step, the second does.
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate",
                                                 "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    journal.clear();
    // The frame in between adds nothing, as an inactive object gets no updates. Coming back gives
    // OnEnable alone: Awake and Start are not repeated.
    go->SetActive(false);
    Frames(1);
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    journal.clear();
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
    journal.clear();
    // The component is already disabled, so OnDisable is not sent a second time and OnDestroy
    // stands alone in the journal.
    Object::Destroy(go);
    EXPECT_TRUE(go->IsLiving()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    // The parent is inactive, so Awake is held back and the tag is in place when it runs.
    child->AddComponent<Recorder>()->tag = "c";
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(CoreTest, ReferencesReadAbsentAfterDestroyAndSceneChange) {
    GameObject* go = GameObject::Create("a");
    Ref<Recorder> ref(go->AddComponent<Recorder>());
    Ref<GameObject> objectRef(go);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // Tells a reference whose object has gone from one that was never assigned; both test as
    // false.
    EXPECT_TRUE(ref.WasSet());

    // A scene change destroys the scene's objects, but not the persistent ones.
    engine.SetBuildList({{"one", ""}, {"two", ""}});
    // Reports success without adding roots, so the new scene starts empty and needs no content
    // files.
    engine.SetSceneBuilder([](const SceneEntry&, std::vector<GameObject*>&) { return true; });
    GameObject* inScene = GameObject::Create("scene object");
    GameObject* kept = GameObject::Create("kept");
    engine.DontDestroyOnLoad(*kept);
    Ref<GameObject> sceneRef(inScene), keptRef(kept);
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_TRUE(sceneRef) << "the old scene lives until the end of the frame";
    Frames(1);
    EXPECT_FALSE(sceneRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(GameObject::Find("kept"), kept);
}

TEST_F(CoreTest, DestroyInsideAHookIsDeferred) {
    struct SelfDestroy : Behaviour {
        int updates = 0;
        void Update() override {
            // The object is still alive while its own Update runs, so touching members here is
            // allowed; it goes at the end of the frame.
            ++updates;
            Object::Destroy(&GetGameObject());
        }
    };
    GameObject* go = GameObject::Create("a");
    auto* s = go->AddComponent<SelfDestroy>();
    Ref<SelfDestroy> ref(s);
    Frames(1);
    EXPECT_FALSE(ref);
    // Two more frames run with the object gone, which would expose a leftover entry in the update
    // lists.
    Frames(2);
}

TEST_F(CoreTest, FindsActiveObjectsInCreationOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    auto* ra = a->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    // The order is that in which the components were added (a, c, b), not that of their objects.
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{ra, rc, rb}));
    c->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{ra, rb}));
    // Passing true includes components on inactive objects; find by name, below, skips them.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), b);
}

// The answer is kept between searches: every change that alters it has to show.
TEST_F(CoreTest, FindObjectsOfTypeFollowsEveryChange) {
    GameObject* a = GameObject::Create("a");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    auto* ra = a->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
    // The component itself is untouched: moving its object under an inactive parent is enough to
    // drop it from the results, and activating that parent brings it back.
    a->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
    Object::DestroyImmediate(ra);
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
    auto* again = a->AddComponent<Recorder>();
    {
        Engine other;  // another engine has its own objects
        EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    }
    // The inner engine was current only during its lifetime, so the outer one answers again with
    // its own object.
    EXPECT_EQ(FindObjectOfType<Recorder>(), again);
}

// Systems are kept per type between look-ups: a replacement and another engine have to show.
TEST_F(CoreTest, SystemLookUpsFollowReplacementAndEngines) {
    struct Counter : EngineSystem {
        int frames = 0;
        void BeginFrame() override { ++frames; }
    };
    EXPECT_EQ(engine.FindSystem<Counter>(), nullptr);
    // GetSystem creates the system when there is none, whereas FindSystem just returns null.
    Counter& first = engine.GetSystem<Counter>();
    EXPECT_EQ(engine.FindSystem<Counter>(), &first);
    auto replacement = std::make_unique<Counter>();
    // The raw pointer is taken before the move, because replacement is null afterwards.
    Counter* second = replacement.get();
    engine.SetSystem(std::move(replacement));
    EXPECT_EQ(engine.FindSystem<Counter>(), second);
    {
        Engine other;
        EXPECT_EQ(other.FindSystem<Counter>(), nullptr);
        EXPECT_NE(&other.GetSystem<Counter>(), second);
    }
    Frames(1);
    // One frame, counted by the replacement: the system it displaced no longer gets BeginFrame,
    // and this look-up must not create another.
    EXPECT_EQ(engine.GetSystem<Counter>().frames, 1);
}

TEST_F(CoreTest, QuitRunsQuitHooksThenDestroys) {
    GameObject::Create("a")->AddComponent<Recorder>();
    journal.clear();
    engine.Shutdown();
    // Quit comes first, while objects are still enabled. No frame has run, so neither Start nor an
    // update appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Quit", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(CoreTest, TransformsConvertBetweenLocalAndWorld) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about Z to (0, 2, 0)
    // and moved to (10, 2, 0). The inverse takes the same steps backwards and gives (1, 0, 0)
    // again.
    p.SetPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 0, 90});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({1, 0, 0});
    const Vector3 world = c.Position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    const Vector3 back = p.InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
    EXPECT_NEAR(c.EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(c.LossyScale().x, 2.0f, 1e-6f);
    // Reparenting keeps the world pose.
    c.SetParent(nullptr);
    EXPECT_NEAR(c.Position().y, 2.0f, 1e-5f);
    // With no parent left to supply it, the scale of 2 moves into the child's own local scale.
    EXPECT_NEAR(c.LocalScale().x, 2.0f, 1e-5f);
    // Euler Z reads back in 0..360.
    c.SetLocalEulerAngles({0, 0, -30});
    EXPECT_NEAR(c.LocalEulerAngles().z, 330.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(CoreTest, TimeScaleChangesHowManyStepsRunNotTheirLength) {
    struct StepCounter : Behaviour {
        int steps = 0;
        float lastDelta = 0.0f;
        void FixedUpdate() override {
            ++steps;
            lastDelta = Time::DeltaTime();
        }
    };
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    Frames(60);
    const int atFull = counter->steps;
    // 60 frames are one second, which holds 50 steps of 0.02 s. The margin of one allows for the
    // remainder carried between frames; at scale 0.1 the same second holds 5 steps.
    EXPECT_NEAR(atFull, 50, 1);
    Time::SetTimeScale(0.1f);
    Frames(60);
    EXPECT_NEAR(counter->steps - atFull, 5, 1);
    // Inside FixedUpdate, DeltaTime reads the step length, and this stays 0.02 whatever the scale.
    EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    const int frozen = counter->steps;
    Frames(60);
    EXPECT_EQ(counter->steps, frozen);
    // Three runs of 60 frames make 3 s of real time, the frozen one included.
    EXPECT_NEAR(Time::RealTime(), 3.0f, 1e-3f);
    LogCapture log;
    Time::SetTimeScale(-1.0f);
    // A negative scale is refused with one error, and the previous value of 0 stays.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::error), 1);
}

TEST_F(CoreTest, DelayedDestroyAndPersistence) {
    Ref<GameObject> go(GameObject::Create("later"));
    // 0.5 s is 30 frames: after 20 the object lives, after 32 it is gone.
    Object::Destroy(go.Get(), 0.5f);
    Frames(20);
    EXPECT_TRUE(go);
    Frames(12);
    EXPECT_FALSE(go);

    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    LogCapture log;
    // A child is refused with a warning, since persistence belongs to whole trees.
    SceneManager::DontDestroyOnLoad(*child);
    EXPECT_TRUE(log.Contains(
        LogLevel::warning,
        "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects."));
    SceneManager::DontDestroyOnLoad(*root);
    EXPECT_TRUE(child->GetScene()->IsPersistent()) << "children go with their root";
}

}  // namespace
