/*
 * Checks two kinds of singleton component and a stored setting built on one. SinglentonBehaviour
 * counts its live objects, keeps the first as the instance and creates one under a common root
 * when asked and none exists. PresidenSingleton also creates on demand, but once its object is
 * destroyed it returns null until a new engine starts. Both keep static state per class, so the
 * tests use separate classes and a fresh engine to stay apart.
 */
#include <gtest/gtest.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"
#include "game/core/PresidenSingleton.h"
#include "game/core/SinglentonBehaviour.h"
#include "game/services/StorageLocal.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

class SingletonService : public SinglentonBehaviour<SingletonService> {
public:
    // Static, so the count survives from one engine and test to the next; a test that reads it
    // resets it first.
    static inline int awakeSinglentonMessages = 0;
    void AwakeSinglenton() { ++awakeSinglentonMessages; }
    static void Describe(engine::FieldBuilder<engine::Component>& f) {
        // Publishes the method under its message name, which is how the greeting reaches it.
        f.Message("AwakeSinglenton", &SingletonService::AwakeSinglenton);
    }
};

// A behaviour that asks for the service while its own object is being created.
class SingletonCaller : public engine::Behaviour {
public:
    // Keeps what the lookup returned during Awake, to be compared once the whole tree is set up.
    SingletonService* found = nullptr;
    void Awake() override { found = SingletonService::instance(); }
};

// One that opts out of the bookkeeping.
class OptedOutService : public SinglentonBehaviour<OptedOutService> {
public:
    bool isSinglentonObject() const override { return false; }
};

using Book = SceneSinglenton<SingletonService>;

TEST(SinglentonBehaviour, TheFirstOfTwoIsTheInstanceAndDestroyingTheSecondKeepsIt) {
    engine::Engine engine;
    LogCapture log;
    auto* first = GameObject::Create("first")->AddComponent<SingletonService>();
    auto* second = GameObject::Create("second")->AddComponent<SingletonService>();
    EXPECT_EQ(SingletonService::instance(), first);
    // Both objects are counted although only the first is the instance.
    EXPECT_EQ(Book::_GlobalInstanceCount, 2);
    EXPECT_EQ(log.Count("More than one instance of SinglentonBehaviourSingletonService"), 1);

    engine::Object::Destroy(&second->GetGameObject());
    // Destroy takes effect with the frame, so the count is read only after one has run.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SingletonService::instance(), first);
    EXPECT_EQ(Book::_GlobalInstanceCount, 1);

    // The last one gone: the next access makes a new one.
    engine::Object::Destroy(&first->GetGameObject());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Book::_GlobalInstanceCount, 0);
    EXPECT_EQ(SingletonService::InstanceIfExist(), nullptr);
    SingletonService* fresh = SingletonService::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetGameObject().GetName(), "SingletonService");  // auto-created
    EXPECT_EQ(Book::_GlobalInstanceCount, 1);
}

TEST(SinglentonBehaviour, InstanceIfExistCreatesNothingInstanceCreatesUnderTheRoot) {
    engine::Engine engine;
    EXPECT_EQ(SingletonService::InstanceIfExist(), nullptr);
    // Looking without creating must not leave even the shared root behind, so this is checked
    // before the first call of instance().
    EXPECT_EQ(GameObject::Find("AutoSinglentons"), nullptr);
    EXPECT_EQ(GameObject::Find("SingletonService"), nullptr);

    SingletonService* made = SingletonService::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "SingletonService");
    engine::Transform* parent = made->GetTransform().Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetGameObject().GetName(), "AutoSinglentons");
    EXPECT_TRUE(parent->GetGameObject().GetScene()->IsPersistent());
    EXPECT_EQ(SingletonService::InstanceIfExist(), made);
    EXPECT_EQ(SingletonService::instance(), made);
    EXPECT_EQ(Book::_GlobalInstanceCount, 1);

    // A scene change leaves it in place.
    engine.SetBuildList({{"Other", ""}});
    // The builder adds no objects and reports success, so the scene change loads an empty scene.
    engine.SetSceneBuilder(
        [](const engine::SceneEntry&, std::vector<GameObject*>&) { return true; });
    ASSERT_TRUE(engine.LoadSceneNow(0));
    EXPECT_EQ(SingletonService::InstanceIfExist(), made);

    // Objects that opt out are never found.
    GameObject::Create("opted out")->AddComponent<OptedOutService>();
    EXPECT_EQ(OptedOutService::InstanceIfExist(), nullptr);
    EXPECT_EQ(SceneSinglenton<OptedOutService>::_GlobalInstanceCount, 0);
}

TEST(SinglentonBehaviour, AwakeSinglentonIsSentOnceEvenWhenFoundBeforeItRegisters) {
    engine::Engine engine;
    SingletonService::awakeSinglentonMessages = 0;
    // A tree whose first object asks for the service that its second object carries, while
    // the second has not run its creation hook yet.
    GameObject* root = engine.CreateObject("Level", engine.TemplateStore());
    GameObject* caller = engine.CreateObject("Caller", engine.TemplateStore());
    GameObject* holder = engine.CreateObject("Holder", engine.TemplateStore());
    // The caller is attached before the holder, so its Awake runs first and asks for a service
    // that has not registered itself.
    caller->GetTransform().SetParent(&root->GetTransform());
    holder->GetTransform().SetParent(&root->GetTransform());
    auto* ask = caller->AddComponent<SingletonCaller>();
    auto* service = holder->AddComponent<SingletonService>();
    // Brings the tree to life; the hooks run here, the caller's before the service's.
    engine.Adopt(*root, nullptr, nullptr);

    EXPECT_EQ(ask->found, service);
    EXPECT_EQ(SingletonService::instance(), service);
    // The lookup from the caller and the service's own registration could each send the greeting;
    // one of them has to hold back.
    EXPECT_EQ(SingletonService::awakeSinglentonMessages, 1);
    EXPECT_EQ(Book::_GlobalInstanceCount, 1);

    // Back to no instance: the next one is greeted again.
    engine::Object::DestroyImmediate(holder);
    EXPECT_FALSE(Book::_awakeSinglentonCalled);
    GameObject::Create("again")->AddComponent<SingletonService>();
    // Nobody asked for the instance here, so registration alone sends the greeting.
    EXPECT_EQ(SingletonService::awakeSinglentonMessages, 2);
}

// One class for each situation, since the refusal after destruction is remembered per class and
// would spill over into the other checks.
class PersistentThing : public PresidenSingleton<PersistentThing> {};
class PlacedThing : public PresidenSingleton<PlacedThing> {};
class ReentrantThing : public PresidenSingleton<ReentrantThing> {
public:
    ReentrantThing* seen = nullptr;
    // Runs while Instance() is still creating this very object, so the inner call must find it and
    // neither create a second one nor refuse.
    void Awake() override { seen = Instance(); }
};

TEST(PresidenSingleton, CreatedOnceKeptAcrossScenesAndRefusedAfterShutdown) {
    {
        // The inner block ends this engine's life before the second one below is built.
        engine::Engine engine;
        PersistentThing* made = PersistentThing::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetGameObject().GetName(), "PersistentThing (Singleton)");
        EXPECT_TRUE(made->GetGameObject().GetScene()->IsPersistent());
        EXPECT_EQ(PersistentThing::Instance(), made);
        EXPECT_EQ(engine::FindObjectsOfType<PersistentThing>().size(), 1u);

        // One placed in a scene is taken as it is.
        auto* placed = GameObject::Create("Placed")->AddComponent<PlacedThing>();
        // Taken over without being renamed or moved to the persistent scene, unlike one that
        // Instance() creates.
        EXPECT_EQ(PlacedThing::Instance(), placed);
        EXPECT_EQ(placed->GetGameObject().GetName(), "Placed");
        EXPECT_FALSE(placed->GetGameObject().GetScene()->IsPersistent());

        // Creating it may ask for it again without locking itself out.
        ReentrantThing* reentrant = ReentrantThing::Instance();
        ASSERT_NE(reentrant, nullptr);
        EXPECT_EQ(reentrant->seen, reentrant);

        LogCapture log;
        engine::Object::DestroyImmediate(&made->GetGameObject());
        // Returns null with a warning and makes no replacement, so callers must be ready for null
        // once the object is gone.
        EXPECT_EQ(PersistentThing::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::warning,
                                 "[Singleton] Instance 'PersistentThing' "
                                 "already destroyed. Returning null."));
        EXPECT_EQ(engine::FindObjectsOfType<PersistentThing>().size(), 0u);
    }
    // The next engine (the next launch) starts afresh.
    engine::Engine engine;
    EXPECT_NE(PersistentThing::Instance(), nullptr);
}

TEST(StorageLocal, RemoveAdsIsOffOnAFreshInstallAndSavedAtOnce) {
    engine::testing::TempDataFolder folder;
    // Read again after the folder is switched, so that no setting loaded earlier leaks into the
    // fresh install.
    engine::Preferences::Reload();
    engine::Engine engine;
    StorageLocal* storage = StorageLocal::Instance();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->KEY_ADS, "key_ads");
    EXPECT_FALSE(storage->GetRemoveAds());
    storage->SetRemoveAds(true);
    // Drops the values held in memory, so the check below passes only if SetRemoveAds has already
    // saved.
    engine::Preferences::Reload();  // what is on disk
    EXPECT_TRUE(storage->GetRemoveAds());
    EXPECT_EQ(engine::Preferences::GetInt("key_ads", 0), 1);
}

}  // namespace
}  // namespace game

// Registered under a name of its own, while the object that instance() creates is still named
// after the class.
WRECKWAY_REGISTER_COMPONENT_AS(game::SingletonService, "SingletonTestService")
