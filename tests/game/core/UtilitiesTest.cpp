/*
 * Checks the game's small core helpers: searches and destruction on object trees, touch release,
 * the back key, address filtering, pose snapshots and preference keys. Tests that need objects or
 * input build their own engine first, then create objects in it. Input and delayed destruction
 * take effect through engine.Frame, so the order is to queue or request, run a frame, then look.
 * The address test needs no engine but replaces the URL opener, which it has to reset before it
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/platform/OpenUrl.h"
#include "game/core/IronfinchExtensions.h"
#include "game/core/KeyEventHandler.h"
#include "game/core/TransformInfo.h"
#include "game/core/URIOpener.h"
#include "game/services/PrefKeys.h"

namespace game {
namespace {

using engine::GameObject;

// Carries no data: the searches are judged by which instance they return, so pointer identity is
// all that matters.
struct Marker : engine::Behaviour {};

TEST(IronfinchExtensions, ParentSearchSkipsRootsAndWalksToTheRoot) {
    engine::Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
    Marker* onRoot = root->AddComponent<Marker>();

    // A root gives none even when it has one and the source is included.
    EXPECT_EQ(
        IronfinchExtensions::GetComponentInParentRecursively<Marker>(&root->GetTransform(), true),
        nullptr);
    // The child has no Marker yet, so the walk from grandchild has to pass it and go on to the
    // root.
    EXPECT_EQ(IronfinchExtensions::GetComponentInParentRecursively<Marker>(
                  &grandchild->GetTransform(), false),
              onRoot);
    // With a second Marker halfway up, the flag decides the answer: from child, false starts at
    // the parent and gives onRoot, true starts at child itself and gives onChild.
    Marker* onChild = child->AddComponent<Marker>();
    EXPECT_EQ(
        IronfinchExtensions::GetComponentInParentRecursively<Marker>(child->GetTransform(), false),
        onRoot);
    EXPECT_EQ(
        IronfinchExtensions::GetComponentInParentRecursively<Marker>(child->GetTransform(), true),
        onChild);
    EXPECT_EQ(IronfinchExtensions::GetComponentInParentRecursively<Marker>(nullptr, true), nullptr);

    // Children search: the object's own component comes once more at the end.
    const auto all = IronfinchExtensions::GetComponentsInChildrenIncludeSelf<Marker>(*child);
    // Code that acts on every entry therefore acts on the object's own component twice.
    EXPECT_EQ(all, (std::vector<Marker*>{onChild, onChild}));
    grandchild->AddComponent<Marker>();
    // Three Markers exist now, on root, child and grandchild, and root's own is listed twice: 3 +
    // 1 = 4.
    EXPECT_EQ(IronfinchExtensions::GetComponentsInChildrenIncludeSelf<Marker>(*root).size(), 4u);
}

TEST(IronfinchExtensions, DestroyAllChildrenAtTheEndOfTheFrame) {
    engine::Engine engine;
    GameObject* lonely = GameObject::Create("lonely");
    // With no children the call must do nothing, and the frame that carries out destruction must
    // leave the object itself alive.
    IronfinchExtensions::DestroyAllChildren(lonely->GetTransform());
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(lonely->IsLiving());

    GameObject* parent = GameObject::Create("parent");
    // Held through Ref because both are asked about after their destruction, when a raw pointer
    // could no longer be used.
    const engine::Ref<GameObject> a = GameObject::Create("a", &parent->GetTransform());
    const engine::Ref<GameObject> b = GameObject::Create("b", &parent->GetTransform());
    GameObject::Create("deep", &b->GetTransform());
    IronfinchExtensions::DestroyAllChildren(parent->GetTransform());
    EXPECT_TRUE(a.IsLiving()) << "destruction waits for the end of the frame";
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(a.IsLiving());
    EXPECT_FALSE(b.IsLiving());
    EXPECT_TRUE(parent->IsLiving());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST(IronfinchExtensions, TouchUpWhenTheFirstTouchEnds) {
    engine::Engine engine;
    auto& input = engine.GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::down, {10, 10}));
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(IronfinchExtensions::GetTouchUp());
    input.Queue(engine::InputEvent::Pointer(1, engine::PointerPhase::down, {50, 10}));
    // A cancelled touch counts as ended, just like a lifted one. The second finger landing in the
    // same frame must not hide that.
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::cancel, {10, 10}));
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(IronfinchExtensions::GetTouchUp());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(IronfinchExtensions::GetTouchUp()) << "the second touch is now first, and held";
    input.Queue(engine::InputEvent::Pointer(1, engine::PointerPhase::up, {50, 10}));
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(IronfinchExtensions::GetTouchUp());
    // The answer holds for one frame only, so a frame without new events turns it off again.
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(IronfinchExtensions::GetTouchUp());
}

// Counts its calls instead of setting a flag, so that a second close would show.
struct ClosableWindow : engine::Behaviour, ICloseEventHandler {
    int closed = 0;
    void CloseEvent() override { ++closed; }
};

TEST(KeyEventHandler, TheBackKeyClosesTheRegisteredWindowOnce) {
    engine::Engine engine;
    auto& input = engine.GetSystem<engine::InputSystem>();
    auto* window = GameObject::Create("window")->AddComponent<ClosableWindow>();
    // The test makes no handler itself: the first call has to supply one, and later calls must
    // return the same one.
    KeyEventHandler* keys = KeyEventHandler::instance();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetGameObject().GetName(), "KeyEventsHandler");
    EXPECT_EQ(KeyEventHandler::instance(), keys);
    keys->SetCloseEventHandler(window);

    // Down and up get a frame each, so the second round is a new press and not a held key. The
    // window is still alive but not registered again; a count of 1 shows that the first press used
    // up the registration.
    for (int press = 0; press < 2; ++press) {
        input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, true));
        engine.Frame(1.0f / 60);
        input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, false));
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(window->closed, 1);

    // A window destroyed while registered is not called.
    auto* gone = GameObject::Create("gone")->AddComponent<ClosableWindow>();
    keys->SetCloseEventHandler(gone);
    // Immediate destruction skips the wait for the end of the frame, so the handler must already
    // read as null although nobody cleared it.
    engine::Object::DestroyImmediate(&gone->GetGameObject());
    EXPECT_EQ(keys->CurrentCloseHandler(), nullptr);
    input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, true));
    engine.Frame(1.0f / 60);
}

TEST(URIOpener, OpensWebAndStoreAddressesOnly) {
    std::vector<std::string> opened;
    // Records the address instead of opening it and reports success, so the size of the list tells
    // whether a request got through.
    engine::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case& c :
         {Case{"https://www.facebook.com/somepage", true}, Case{"http://example.com", true},
          Case{"market://details?id=com.example.game", true}, Case{"HTTPS://EXAMPLE.COM", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"intent://x", false}, Case{"http:example.com", false}, Case{"https://", false},
          Case{"", false}, Case{"--version", false}, Case{"ftp://x", false}}) {
        // A new capture for each case keeps an earlier warning from satisfying a later check.
        engine::LogCapture log;
        opened.clear();
        EXPECT_EQ(URIOpener::OpenURI(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            // The opener receives the converted address, so a market address arrives here in its
            // browser form.
            EXPECT_EQ(opened[0], URIOpener::ForThisPlatform(c.url));
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::warning,
                                     std::string("URIOpener refused the address \"") + c.url +
                                         "\": only http, https and market addresses are opened"));
        }
    }
    // On a desktop the store page opens in the browser.
    EXPECT_EQ(URIOpener::ForThisPlatform("market://details?id=com.example.game"),
              "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(URIOpener::ForThisPlatform("https://example.com"), "https://example.com");
    // The lambda refers to the local vector and must not stay installed after the vector is gone.
    engine::SetUrlOpener(nullptr);
}

TEST(TransformInfo, SnapshotsPutTheLocalPoseBack) {
    engine::Engine engine;
    GameObject* parent = GameObject::Create("parent");
    // The scaled parent makes local and world poses differ: local (1, 2, 3) lies (2, 4, 6) from
    // the parent in the world, so a snapshot of world values would fail.
    parent->GetTransform().SetLocalScale({2, 2, 2});
    engine::Transform& t = GameObject::Create("limb", &parent->GetTransform())->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(engine::Euler(0, 0, 30));
    t.SetLocalScale({1, 0.5f, 1});
    const TransformInfo info(t);
    const TransformState state(t);
    t.SetLocalPosition({9, 9, 9});
    t.SetLocalRotation(engine::Euler(0, 0, 120));
    t.SetLocalScale({3, 3, 3});
    info.Apply(t);
    EXPECT_EQ(t.LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(t.LocalScale(), engine::Vector3(1, 0.5f, 1));
    // Compared with a tolerance because the angle goes through a quaternion and back.
    EXPECT_NEAR(engine::EulerZ(t.LocalRotation()), 30, 1e-3f);
    t.SetLocalPosition({9, 9, 9});
    state.Apply(t);
    EXPECT_EQ(t.LocalPosition(), engine::Vector3(1, 2, 3));

    // Content can hold them.
    engine::ReadContext ctx("pose.json");
    TransformState read;
    engine::FieldTraits<TransformState>::Read(
        engine::Json::parse(R"({"localPosition": [4, 5], "localRotation": 90})"), read, ctx);
    // The streamed Faults()[0] is evaluated only on failure, so an empty list is never indexed.
    ASSERT_FALSE(ctx.Failed()) << ctx.Faults()[0];
    // A missing third coordinate becomes 0, a lone number is a turn about z in degrees, and the
    // absent scale stays at one.
    EXPECT_EQ(read.localPosition, engine::Vector3(4, 5, 0));
    EXPECT_NEAR(engine::EulerZ(read.localRotation), 90, 1e-3f);
    EXPECT_EQ(read.localScale, engine::Vector3(1));
}

TEST(PrefKeys, BuiltKeysAreConcatenations) {
    // The expected strings pin the exact form, since separators differ between builders: a number
    // follows "level_progress" directly, while outfit state puts an underscore on both sides of
    // the part.
    EXPECT_EQ(PrefKeys::LevelProgressKey(3), "level_progress3");
    EXPECT_EQ(PrefKeys::LevelProgressKey(19), "level_progress19");
    EXPECT_EQ(PrefKeys::UseNitroKey(2), "use-nitro2");
    // The numbered key must differ from the plain one, or both would share one entry.
    EXPECT_NE(PrefKeys::UseNitroKey(2), PrefKeys::useNitro);
    EXPECT_EQ(PrefKeys::VehicleNitroPurchasedKey(0), "vehicle_nitro_purchased0");
    EXPECT_EQ(PrefKeys::VehiclePurchaseKey("Bike"), "vehicle_purchase_Bike");
    EXPECT_EQ(PrefKeys::EquipedKey("head"), "equipedhead");
    EXPECT_EQ(PrefKeys::OutfitItemStateKey("head", 4), "state_head_4");
}

}  // namespace
}  // namespace game
