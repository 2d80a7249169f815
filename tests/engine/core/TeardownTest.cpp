// The engine finds what it forgets by the slot it listed it in. Whatever the order objects and
// components go in, and whether the lists were compacted in between, exactly the destroyed ones
// leave: everything else keeps its hooks, its routines and its place in searches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RoutineRunner.h"

using namespace engine;

namespace {

Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await WaitFrame{};
    }
}

class Counted : public Behaviour {
public:
    int updates = 0;
    int routineFrames = 0;
    void Start() override { StartRoutine(CountFrames(&routineFrames)); }
    void Update() override { ++updates; }
};

// Has no per-frame hook: it leaves the hook lists after their first pass, and its slots there
// go stale.
class Idle : public Behaviour {};

// Destroys its victims at once from inside its Update, in the middle of the pass.
class Reaper : public Behaviour {
public:
    std::vector<Object*> victims;
    void Update() override {
        for (Object* victim : victims)
            Object::DestroyImmediate(victim);
        victims.clear();
    }
};

struct TeardownTest : ::testing::Test {
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
};

TEST_F(TeardownTest, ExactlyTheDestroyedLeaveInAnyOrder) {
    constexpr int count = 60;
    std::vector<GameObject*> objects;
    std::vector<Counted*> counted;
    for (int i = 0; i < count; ++i) {
        objects.push_back(GameObject::Create("object"));
        objects.back()->AddComponent<Idle>();
        counted.push_back(objects.back()->AddComponent<Counted>());
    }
    auto* reaper = GameObject::Create("reaper")->AddComponent<Reaper>();
    Frames(2);  // started, and the idle ones gone from the hook lists (compacted)
    std::vector<Ref<Counted>> refs(counted.begin(), counted.end());
    std::vector<int> updatesBefore, routineBefore;
    for (Counted* c : counted) {
        updatesBefore.push_back(c->updates);
        routineBefore.push_back(c->routineFrames);
    }

    std::vector<bool> gone(count, false);
    auto destroy = [&](int i, bool wholeObject) {
        Object::DestroyImmediate(wholeObject ? static_cast<Object*>(objects[i]) : counted[i]);
        gone[i] = true;
    };
    for (int i = count - 1; i >= 0; i -= 7)
        destroy(i, true);  // from the back
    for (int i = 1; i < count; i += 9) {
        if (!gone[i]) destroy(i, false);  // the component only, from the front
    }
    // Idle ones of surviving objects go too: their stale slots now hold other behaviours.
    for (int i = 2; i < count; i += 5) {
        if (!gone[i]) Object::DestroyImmediate(objects[i]->GetComponent<Idle>());
    }
    for (int i = 3; i < count; i += 11) {
        if (!gone[i]) {
            reaper->victims.push_back(i % 2 ? static_cast<Object*>(objects[i]) : counted[i]);
            gone[i] = true;
        }
    }
    // Created after the lists were compacted: they take the slots the idle ones left.
    std::vector<Counted*> late;
    for (int i = 0; i < 10; ++i)
        late.push_back(GameObject::Create("late")->AddComponent<Counted>());

    Frames(3);

    int living = 0;
    for (int i = 0; i < count; ++i) {
        if (gone[i]) {
            EXPECT_FALSE(refs[static_cast<size_t>(i)]) << i;
            continue;
        }
        ++living;
        EXPECT_EQ(counted[i]->updates, updatesBefore[static_cast<size_t>(i)] + 3) << i;
        EXPECT_EQ(counted[i]->routineFrames, routineBefore[static_cast<size_t>(i)] + 3) << i;
    }
    // A routine runs up to its first wait when it starts, then once every frame.
    for (Counted* c : late) {
        EXPECT_EQ(c->updates, 3);
        EXPECT_EQ(c->routineFrames, 4);
    }
    EXPECT_EQ(FindObjectsOfType<Counted>().size(), static_cast<size_t>(living) + late.size());
    EXPECT_EQ(engine.Routines().Count(), living + static_cast<int>(late.size()));
    for (const Component* c : engine.Components())
        EXPECT_NE(c, nullptr) << "the lists were compacted at the end of the frame";
}

// A whole scene goes at a scene change, routines and all, and the next one runs as new.
TEST_F(TeardownTest, ASceneChangeLeavesNothingOfTheOldScene) {
    engine.SetSceneBuilder([](const SceneEntry&, std::vector<GameObject*>& roots) {
        roots.push_back(Engine::Current().CreateObject("fresh", Engine::Current().TemplateStore()));
        roots.back()->AddComponent<Counted>();
        return true;
    });
    for (int i = 0; i < 200; ++i) {
        GameObject* root = GameObject::Create("old");
        root->AddComponent<Counted>();
        GameObject::Create("child", &root->GetTransform())->AddComponent<Counted>();
    }
    Frames(1);
    ASSERT_EQ(engine.Routines().Count(), 400);
    ASSERT_TRUE(engine.LoadSceneNow(SceneEntry{"Next", ""}));
    EXPECT_EQ(engine.Routines().Count(), 0);
    Frames(2);
    const auto all = FindObjectsOfType<Counted>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->updates, 2);
    EXPECT_EQ(all[0]->routineFrames, 3);
    EXPECT_EQ(engine.Routines().Count(), 1);
}

}  // namespace
