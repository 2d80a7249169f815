/*
 * Feeds small JSON documents to the content loader and checks the objects, references and fault
 * texts that come out. The fixture points the content root at a temporary folder, and tests build
 * either from strings or from files written there. Probe is the component those documents name;
 * the names in its Describe are the keys that JSON may set. Built objects stay asleep until they
 * are adopted, started with their scene or copied by Instantiate, and awakeCount shows when that
 * happened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

namespace {

// A struct within a component, holding a list. Its described names become part of the fault path,
// as in Probe.tuning.steps[1].
struct Tuning {
    float force = 1.0f;
    std::vector<int> steps;
    static void Describe(FieldBuilder<Tuning>& f) {
        f.Field("force", &Tuning::force).Field("steps", &Tuning::steps);
    }
};

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Tuning tuning;
    Color tint;
    Ref<GameObject> target;
    Ref<Probe> partner;
    Ref<Probe> prefab;
    // Left out of Describe, so a document cannot set it and it counts nothing but calls to Awake.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Hello() { ++count; }
    // A key that is not named here is a fault, as "colour" is below. Hello is listed as a message
    // because SendMessage looks it up by its string name.
    static void Describe(FieldBuilder<Component>& f) {
        f.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("tuning", &Probe::tuning)
            .Field("tint", &Probe::tint)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("prefab", &Probe::prefab)
            .Message("Hello", &Probe::Hello);
    }
};

}  // namespace

// Makes "Probe" a class name that content can use. Without it the documents naming it would fail
// the way "Nope" does.
WRECKWAY_REGISTER_COMPONENT(Probe)

namespace {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.path;
        std::filesystem::create_directories(root / "Scenes");
        std::filesystem::create_directories(root / "Templates");
        // The content root outlives this fixture, so the old value is kept for TearDown; otherwise
        // later tests would go on looking in this fixture's folder.
        previousRoot = Resources::ContentRoot();
        Resources::SetContentRoot(root.string());
        // The partner "Ball" names the template's own root, which gives the copy tests a reference
        // that stays inside the tree. Shine sits one unit above the root, for the position check
        // after copying.
        Write("Templates/Ball.json", R"({"object": {"name": "Ball", "components": [
            {"type": "Probe", "count": 7, "partner": "Ball"}],
            "children": [{"name": "Shine", "position": [0, 1]}]}})");
    }
    void TearDown() override { Resources::SetContentRoot(previousRoot); }
    void Write(const std::string& path, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a loader opens it. A file stream creates no folders, hence the ones made in
        // SetUp.
        std::ofstream(root / path) << text;
    }
    bool Build(const std::string& text, std::vector<GameObject*>& roots) {
        return SceneLoader::BuildFromJson(Json::parse(text), "test.json", roots);
    }

    const engine::testing::TempFolder folder;
    std::filesystem::path root;
    std::string previousRoot;
    // Members are destroyed in reverse order, so the engine goes first and the folder last.
    Engine engine;
};

TEST_F(ContentTest, BuildsObjectsFieldsAndReferences) {
    std::vector<GameObject*> roots;
    // A refers to things listed after it, by path ("B/Child") and by id ("#b"), so the order of
    // objects in a document must not matter to references. The prefab is a third form: it names a
    // template file.
    ASSERT_TRUE(Build(R"({"objects": [
        {"name": "A", "id": "a", "position": [1, 2, 3], "rotation": 90, "layer": 8,
         "components": [{"type": "Probe", "count": 3, "speed": 2.5, "label": "hi",
                         "tuning": {"force": 4, "steps": [1, 2]}, "tint": "#ff000080",
                         "target": "B/Child", "partner": "#b", "prefab": {"template": "Templates/Ball"}}]},
        {"name": "B", "id": "b", "components": [{"type": "Probe", "enabled": false}],
         "children": [{"name": "Child", "active": false}]}]})",
                      roots));
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<Probe>();
    EXPECT_EQ(a->awakeCount, 0) << "content waits in the template store until its scene starts";
    // Adopting a root into the active scene is what wakes its components; no frame has to run for
    // awakeCount to reach 1.
    for (GameObject* r : roots)
        engine.Adopt(*r, nullptr, &engine.ActiveScene());
    EXPECT_EQ(a->awakeCount, 1);
    EXPECT_EQ(a->count, 3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "hi");
    EXPECT_FLOAT_EQ(a->tuning.force, 4.0f);
    EXPECT_EQ(a->tuning.steps, (std::vector<int>{1, 2}));
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(a->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(roots[0]->Layer(), 8);
    // A single number for rotation is the angle about Z in degrees.
    EXPECT_NEAR(roots[0]->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(a->target.Get(), &roots[1]->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(a->partner.Get(), roots[1]->GetComponent<Probe>());
    EXPECT_FALSE(a->partner->IsEnabled());
    // The field holds the Probe on the template, not its GameObject. Its count of 7 comes from
    // Ball.json, and it stays a template: nothing is placed in the scene.
    ASSERT_TRUE(a->prefab);
    EXPECT_TRUE(a->prefab->GetGameObject().IsTemplate());
    EXPECT_EQ(a->prefab->count, 7);
    EXPECT_TRUE(SendMessage(*roots[0], "Hello"));
    // The document set 3 and Hello added one.
    EXPECT_EQ(a->count, 4);
    EXPECT_FALSE(SendMessage(*roots[0], "NoSuchMethod"));
}

TEST_F(ContentTest, FaultsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each text runs from file to object path to field, so a child reads "A/B". 2147483648 is one
    // more than the largest 32-bit int, and -1e300 lies far outside it; both have to be refused
    // before conversion, since casting such a double to int is undefined.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: A: components[0]: unknown class \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         "test.json: A: Probe.colour: unknown field"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "three"}]}]}]})",
         "test.json: A/B: Probe.count: expected a number, found a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
         "test.json: A: Probe.count: expected a whole number, found 1.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2147483648}]}]})",
         "test.json: A: Probe.count: 2147483648 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": -1e300}]}]})",
         "test.json: A: Probe.count: -1e+300 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tuning": {"steps": [1, true]}}]}]})",
         "test.json: A: Probe.tuning.steps[1]: expected a number, found a boolean"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
         "test.json: A: Probe.target: dangling reference \"Ghost\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": {"template": "Templates/Missing"}}]}]})",
         "test.json: A: Probe.prefab: missing file \"Templates/Missing\""},
        {R"({"objects": [{"name": "A", "layer": 40}]})",
         "test.json: A: layer: a layer is in 0..31"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "test.json: A: colour: unknown key"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a message logged by an earlier one cannot satisfy
        // the check.
        LogCapture log;
        std::vector<GameObject*> roots;
        EXPECT_FALSE(Build(c.json, roots)) << c.json;
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(SceneLoader::LastFault(), c.fault);
        EXPECT_TRUE(log.Contains(LogLevel::error, c.fault));
    }
    // If failed builds left their roots behind, the eleven cases would pile up here.
    EXPECT_TRUE(engine.TemplateStore().Roots().size() <= 1u) << "nothing half-built is left";
}

TEST_F(ContentTest, BrokenSceneIsNotStartedAndTheCurrentOneGoesOn) {
    Write("Scenes/build.json", R"({"scenes": ["Good", "Broken", "BadJson"]})");
    Write("Scenes/Good.json", R"({"objects": [{"name": "G", "components": [{"type": "Probe"}]}]})");
    // X is valid and comes before the faulty Y, so the loader has something to throw away when Y
    // fails.
    Write("Scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe"}]},
                                                {"name": "Y", "components": [{"type": "Nope"}]}]})");
    Write("Scenes/BadJson.json", R"({"objects": [)");
    ASSERT_TRUE(SceneLoader::InstallBuildList(engine));
    ASSERT_TRUE(engine.LoadSceneNow(0));
    LogCapture log;
    for (int broken : {1, 2}) {
        // The request is carried out during the next frame. When it fails, Good must still be
        // active with its one Probe, woken once: a second Probe would be X, and a second Awake
        // would mean that Good had been started again.
        SceneManager::LoadScene(broken);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Good");
        ASSERT_EQ(FindObjectsOfType<Probe>().size(), 1u);
        EXPECT_EQ(FindObjectsOfType<Probe>()[0]->awakeCount, 1) << "no half-built object woke";
    }
    EXPECT_TRUE(log.Contains(LogLevel::error, "Scene 'Broken' was not loaded"));
    // BadJson was tried last, so its fault is the one remembered.
    EXPECT_NE(SceneLoader::LastFault().find("Scenes/BadJson.json: bad JSON"), std::string::npos);

    // Checks the build list without starting anything and gives one fault per bad file, in list
    // order; Good adds none.
    const std::vector<std::string> faults = SceneLoader::CheckAllContent();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Scenes/Broken.json: Y: components[0]: unknown class \"Nope\"");
    // The prefix "Scenes/BadJson.json: bad JSON: " is 31 characters long. Putting the rest of the
    // actual text after it compares the prefix alone and leaves the parser's own wording free.
    EXPECT_EQ(faults[1], "Scenes/BadJson.json: bad JSON: " + faults[1].substr(31)) << faults[1];
}

TEST_F(ContentTest, PlacedTemplatesTakeOverrides) {
    std::vector<GameObject*> roots;
    // Two scopes of reference meet here: "#other" in the override is an id of the scene document,
    // while the template's own "Ball" is looked up inside the template. Fields without an
    // override, such as count, keep the template's value.
    ASSERT_TRUE(Build(R"({"objects": [
        {"name": "Other", "id": "other"},
        {"template": "Templates/Ball", "name": "Red Ball", "position": [5, 0, 0],
         "overrides": {"": {"Probe": {"speed": 9, "target": "#other"}},
                       "Shine": {}}}]})",
                      roots));
    GameObject* ball = roots[1];
    auto* p = ball->GetComponent<Probe>();
    EXPECT_EQ(ball->GetName(), "Red Ball");
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 9.0f);
    EXPECT_EQ(p->target.Get(), roots[0]);
    EXPECT_EQ(p->partner.Get(), p) << "references inside the template point into the copy";
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 5.0f);
}

TEST_F(ContentTest, InstantiateCopiesTreesAndRunsCreationHooksInside) {
    GameObject* prefab = Resources::LoadTemplate("Templates/Ball");
    ASSERT_NE(prefab, nullptr);
    GameObject* outside = GameObject::Create("outside");
    // Sets the field on the template itself, giving it one reference out of the tree next to the
    // partner that points into it.
    prefab->GetComponent<Probe>()->target.Reset(outside);
    GameObject* copy = Instantiate(*prefab, Vector3(1, 2, 0), IdentityRotation());
    ASSERT_NE(copy, nullptr);
    auto* p = copy->GetComponent<Probe>();
    // Awake has run before Instantiate returns; no frame is needed.
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(p->partner.Get(), p);
    EXPECT_EQ(p->target.Get(), outside) << "references leaving the tree are kept";
    // The copy stands at y = 2 and Shine is 1 above it, so its world y is 3.
    EXPECT_NEAR(copy->GetTransform().Find("Shine")->Position().y, 3.0f, 1e-5f);
    // A live object copies the same way, state of its fields included.
    p->count = 42;
    // Given a component, Instantiate copies the whole object and returns the matching component of
    // the copy.
    Probe* second = Instantiate(*p, Vector3(0), IdentityRotation());
    EXPECT_EQ(second->count, 42);
    EXPECT_EQ(second->partner.Get(), second);
    EXPECT_EQ(second->GetName(), "Ball");
}

}  // namespace
