// The page snap of a scroll view, driven by pointer drags as a player would drag it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "game/ui/ScrollRectSnap.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using engine::Vector2;

// A 400 x 200 viewport on a strip 1600 wide: 1200 pixels of travel, five pages 300 apart.
class ScrollRectSnapTest : public uitest::UiFixture {
protected:
    ScrollRectSnapTest() {
        engine::GameObject* view = Element("Scroll View", {100, 100}, {400, 200});
        view->AddComponent<engine::RectMask2D>();
        scroll = view->AddComponent<engine::ScrollRect>();
        engine::GameObject* strip = Element("Content", {0, 0}, {1600, 200}, view);
        auto* content = strip->GetComponent<engine::RectTransform>();
        content->SetPivot({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Reset(content);
        scroll->vertical = false;
        snap = view->AddComponent<game::ScrollRectSnap>();
        snap->screens = 5;
        Frames(1);
    }
    // Drags the strip left by `pixels` in ten frames and lets go.
    void DragLeft(float pixels) {
        const Vector2 from{450, 200};
        Down(from);
        for (int i = 1; i <= 10; ++i) {
            MoveTo(from - Vector2(pixels * i / 10.0f, 0));
            Frames(1);
        }
        Up(from - Vector2(pixels, 0));
    }
    float Position() const { return scroll->HorizontalNormalizedPosition(); }

    engine::ScrollRect* scroll = nullptr;
    game::ScrollRectSnap* snap = nullptr;
};

TEST_F(ScrollRectSnapTest, ADragEndsOnTheNearestPage) {
    EXPECT_EQ(snap->points, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(scroll->inertia);
    struct Case {
        float pixels;  // from where the last case settled
        float page;
    };
    const Case cases[] = {
        {200.0f, 0.25f},  // at 0.167: the next page is nearer
        {150.0f, 0.25f},  // at 0.375, between two pages: the lower one
        {420.0f, 0.5f},   // at 0.6
    };
    for (const Case& c : cases) {
        DragLeft(c.pixels);
        RunFor(20.0f);  // the settle closes a sixtieth of the gap a frame
        EXPECT_NEAR(Position(), c.page, 1e-3f) << "drag " << c.pixels;
        EXPECT_FALSE(snap->LerpH) << "the settle ended";
    }
}

TEST_F(ScrollRectSnapTest, ANewDragStopsTheSettleWhereItIs) {
    DragLeft(200.0f);
    Frames(2);
    ASSERT_TRUE(snap->LerpH);
    Down({450, 200});
    MoveTo({440, 200});
    Frames(1);
    EXPECT_FALSE(snap->LerpH);
    const float held = Position();
    Frames(30);
    EXPECT_FLOAT_EQ(Position(), held);
}

TEST(ScrollRectSnapFindNearest, TheFirstNearestIndex) {
    const std::vector<float> points{0.0f, 0.25f, 0.5f};
    EXPECT_EQ(game::ScrollRectSnap::FindNearest(0.6f, points), 2);
    EXPECT_EQ(game::ScrollRectSnap::FindNearest(0.125f, points), 0);
    EXPECT_EQ(game::ScrollRectSnap::FindNearest(0.3f, {}), 0);
}

}  // namespace
