#include "engine/ui/RectTransform.h"

#include <cmath>

#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class Layout : public uitest::UiFixture {};

void ExpectRect(const Rect& r, Vector2 min, Vector2 size) {
    EXPECT_NEAR(r.position.x, min.x, 1e-3f);
    EXPECT_NEAR(r.position.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST_F(Layout, ScalerMatchesWidthOrHeightOfTheReference) {
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{2560, 1440}, 0.0f, 2.0f},  // same aspect: both agree
        {{1280, 960}, 0.0f, 1.0f},   // 4:3 keeping the width
        {{1280, 960}, 1.0f, 960.0f / 720.0f},
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},  // halfway in log space
    };
    auto* c = canvas->GetComponent<engine::Canvas>();
    for (const Case& k : cases) {
        engine::UISystem::Current().SetScreenSize(k.screen);
        scaler->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y;
        EXPECT_NEAR(c->Size().x, k.screen.x / k.scale, 1e-2f);
    }
}

TEST_F(Layout, AnchorsPivotAndSizePlaceElementsOnTheScaledScreen) {
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {640.0f, 360.0f};  // everything doubles on 1280 x 720
    // A corner badge: anchored to the upper-right corner, 10 units in.
    auto* badge = engine::GameObject::Create("Badge", &canvas->GetTransform());
    auto& b = RectTransform::Of(*badge);
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({50, 20});
    b.SetAnchoredPosition({-10, -10});
    // A panel stretched over the left half with a margin, and a child filling it.
    auto* panel = engine::GameObject::Create("Panel", &canvas->GetTransform());
    auto& p = RectTransform::Of(*panel);
    p.SetAnchors({0, 0}, {0.5f, 1});
    p.SetSizeDelta({-20, -20});
    auto* fill = engine::GameObject::Create("Fill", &panel->GetTransform());
    auto& f = RectTransform::Of(*fill);
    f.Stretch();
    engine::UISystem::Current().SyncLayout();

    ExpectRect(b.ScreenRect(), {1280 - 20 - 100, 720 - 20 - 40}, {100, 40});
    ExpectRect(p.ScreenRect(), {20, 20}, {600, 680});
    ExpectRect(f.ScreenRect(), {20, 20}, {600, 680});
    EXPECT_NEAR(f.Size().x, 300.0f, 1e-3f);  // canvas units

    // A new screen size moves everything with the next layout pass.
    engine::UISystem::Current().SetScreenSize({2560, 1440});
    engine::UISystem::Current().SyncLayout();
    ExpectRect(b.ScreenRect(), {2560 - 40 - 200, 1440 - 40 - 80}, {200, 80});
}

// A phone's safe area: the interface keeps off the notch and the rounded corners, so corner
// controls move in by the insets while the screen stays whole.
TEST_F(Layout, RootCanvasesLayOutInsideTheSafeArea) {
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {640.0f, 360.0f};  // two pixels a unit on 1280 x 720
    auto* badge = engine::GameObject::Create("Badge", &canvas->GetTransform());
    auto& b = RectTransform::Of(*badge);
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({50, 20});
    auto* fill = engine::GameObject::Create("Fill", &canvas->GetTransform());
    RectTransform::Of(*fill).Stretch();
    engine::UISystem& ui = engine::UISystem::Current();
    ui.SetSafeArea({56.0f, 40.0f, 10.0f, 0.0f});
    ui.SyncLayout();
    ExpectRect(b.ScreenRect(), {1280 - 40 - 100, 720 - 10 - 40}, {100, 40});
    ExpectRect(RectTransform::Of(*fill).ScreenRect(), {56, 0}, {1280 - 96, 710});

    // Nonsense insets count as none.
    ui.SetSafeArea({-5.0f, std::nanf(""), INFINITY, 0.0f});
    ui.SyncLayout();
    ExpectRect(RectTransform::Of(*fill).ScreenRect(), {0, 0}, {1280, 720});
}

TEST_F(Layout, TransformEditsAreTakenBackIntoTheAnchoredPosition) {
    auto* e = Element("E", {100, 100}, {40, 40});
    auto& r = *e->GetComponent<RectTransform>();
    EXPECT_NEAR(e->GetTransform().Position().x, 120.0f, 1e-4f);
    e->GetTransform().SetPosition(Vector3(300, 200, 0));
    EXPECT_NEAR(r.AnchoredPosition().x, 300.0f, 1e-4f);
    EXPECT_NEAR(r.AnchoredPosition().y, 200.0f, 1e-4f);
    engine::UISystem::Current().SyncLayout();
    ExpectRect(r.ScreenRect(), {280, 180}, {40, 40});
    // Scale on the transform scales the element about its pivot, hits included.
    e->GetTransform().SetLocalScale(Vector3(2, 2, 1));
    EXPECT_TRUE(r.ContainsScreenPoint({330, 200}));
    EXPECT_FALSE(r.ContainsScreenPoint({345, 200}));
}

// The canvas keeps the order of its elements between passes: every change of the tree's shape
// has to reach the next pass.
TEST_F(Layout, PassesFollowChangesOfTheTree) {
    auto* panel = Element("Panel", {100, 100}, {400, 300});
    auto* badge = Element("Badge", {10, 10}, {20, 20});
    engine::UISystem::Current().SyncLayout();
    auto& b = *badge->GetComponent<RectTransform>();
    ExpectRect(b.ScreenRect(), {10, 10}, {20, 20});
    // Moved into the panel with its local values: it sits at the panel's lower-left corner.
    badge->GetTransform().SetParent(&panel->GetTransform(), false);
    engine::UISystem::Current().SyncLayout();
    ExpectRect(b.ScreenRect(), {110, 110}, {20, 20});
    // A plain object between them gives the badge an empty rectangle at its origin; an element
    // made of the plain object gives it the element's again.
    auto* holder = engine::GameObject::Create("Holder", &panel->GetTransform());
    badge->GetTransform().SetParent(&holder->GetTransform(), false);
    engine::UISystem::Current().SyncLayout();
    EXPECT_NEAR(badge->GetTransform().LocalPosition().x, 20.0f, 1e-4f);
    auto& h = RectTransform::Of(*holder);
    h.Stretch();
    engine::UISystem::Current().SyncLayout();
    ExpectRect(b.ScreenRect(), {110, 110}, {20, 20});
    engine::Object::DestroyImmediate(holder);
    engine::UISystem::Current().SyncLayout();
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {100, 100}, {400, 300});
}

// A pass that finds nothing changed leaves the elements alone; a scaler setting or a moved canvas
// is a change.
TEST_F(Layout, PassesFollowTheCanvasAndKeepEdits) {
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    auto* e = Element("E", {100, 100}, {40, 40});
    auto& r = *e->GetComponent<RectTransform>();
    engine::UISystem::Current().SyncLayout();
    e->GetTransform().SetLocalPosition(Vector3(-300.5f, -200.25f, 0.0f));
    engine::UISystem::Current().SyncLayout();
    EXPECT_EQ(e->GetTransform().LocalPosition(), Vector3(-300.5f, -200.25f, 0.0f));
    e->GetTransform().SetLocalPosition(Vector3(-520.0f, -240.0f, 0.0f));  // back where it was laid
    scaler->referenceResolution = {640.0f, 360.0f};
    engine::UISystem::Current().SyncLayout();
    ExpectRect(r.ScreenRect(), {200, 200}, {80, 80});
    canvas->GetTransform().SetPosition(Vector3(5, 5, 0));
    engine::UISystem::Current().SyncLayout();
    ExpectRect(r.ScreenRect(), {200, 200}, {80, 80});
}

}  // namespace
