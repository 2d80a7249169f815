#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class Controls : public uitest::UiFixture {
protected:
    // A slider 400 wide at x 100..500, y 100..140, with a fill area and a handle area that span it.
    engine::Slider* MakeSlider() {
        GameObject* root = Element("Slider", {100, 100}, {400, 40});
        auto* slider = root->AddComponent<engine::Slider>();
        GameObject* fillArea = Element("Fill Area", {0, 0}, {400, 40}, root, false);
        GameObject* fill = Element("Fill", {0, 0}, {0, 0}, fillArea);
        fill->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        GameObject* handleArea = Element("Handle Area", {0, 0}, {400, 40}, root, false);
        GameObject* handle = Element("Handle", {0, 0}, {20, 40}, handleArea);
        handle->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
        slider->fillRect.Reset(fill->GetComponent<RectTransform>());
        slider->handleRect.Reset(handle->GetComponent<RectTransform>());
        Frames(1);
        return slider;
    }
};

TEST_F(Controls, SliderFollowsPressAndDragAndReportsChanges) {
    engine::Slider* slider = MakeSlider();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&changes](float v) { changes.push_back(v); });

    Down({200, 120});  // a quarter along: the value jumps there
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    MoveTo({203, 120});  // a slider drags at once, with no threshold
    EXPECT_NEAR(slider->Value(), 0.2575f, 1e-4f);
    MoveTo({900, 120});  // past the end: clamped
    Up({900, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ASSERT_EQ(changes.size(), 3u);

    // Fill and handle follow the value through their anchors.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(slider->handleRect->AnchorMin().x, 0.5f);
    engine::UISystem::Current().SyncLayout();
    EXPECT_NEAR(slider->handleRect->GetTransform().Position().x, 300.0f, 1e-3f);

    // Grabbing the handle off-centre does not make it jump.
    Down({305, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    MoveTo({345, 120});
    Up({345, 120});
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-4f);

    // Other ranges, whole numbers and reversed directions.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->direction = engine::SliderDirection::right_to_left;
    Click({200, 120});  // a quarter from the left is three quarters from the right
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f);
    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

class ScrollView : public uitest::UiFixture {
protected:
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> values;
    std::vector<const char*> drags;

    // A 400 x 200 viewport at (100, 100) on a strip of content 1600 wide, its left edge at the
    // viewport's left edge.
    ScrollView() {
        GameObject* view = Element("Scroll View", {100, 100}, {400, 200});
        view->AddComponent<engine::RectMask2D>();
        scroll = view->AddComponent<engine::ScrollRect>();
        GameObject* strip = Element("Content", {0, 0}, {1600, 200}, view);
        content = strip->GetComponent<RectTransform>();
        content->SetPivot({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Reset(content);
        scroll->vertical = false;
        scroll->onValueChanged.AddListener([this](Vector2 v) { values.push_back(v); });
        scroll->onBeginDrag.AddListener(
            [this](engine::PointerEventData&) { drags.push_back("begin"); });
        scroll->onEndDrag.AddListener(
            [this](engine::PointerEventData&) { drags.push_back("end"); });
        Frames(1);
    }
    float X() const { return content->AnchoredPosition().x; }
    // Drags in steps of one frame each.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Up(to);
    }
};

TEST_F(ScrollView, DragMovesTheContentAndInertiaCarriesItOn) {
    Drag({450, 200}, {250, 200}, 10);
    EXPECT_EQ(drags, (std::vector<const char*>{"begin", "end"}));
    EXPECT_NEAR(X(), -200.0f, 1e-3f);
    const float speed = scroll->Velocity().x;
    EXPECT_LT(speed, -800.0f);  // 20 px a frame at 60 frames a second, blended in
    EXPECT_GT(speed, -1200.0f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 200.0f / 1200.0f, 1e-4f);
    Frames(1);
    EXPECT_LT(X(), -200.0f);  // still gliding
    RunFor(5.0f);
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0.0f);  // and come to rest
    const float rest = X();
    EXPECT_LT(rest, -400.0f);
    EXPECT_GE(rest, -1200.0f);
    EXPECT_FALSE(values.empty());
    EXPECT_NEAR(values.back().x, -rest / 1200.0f, 1e-3f);

    // Without inertia the content stops where the drag left it.
    scroll->inertia = false;
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -600.0f, 1e-3f);
    Drag({450, 200}, {350, 200}, 5);
    Frames(10);
    EXPECT_NEAR(X(), -700.0f, 1e-3f);
}

TEST_F(ScrollView, ElasticContentStretchesPastTheEdgeAndSpringsBack) {
    Drag({150, 200}, {450, 200}, 10);  // pull the left edge 300 px into the viewport
    const float stretched = X();
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 300.0f * 0.5f);  // rubber-banded: well short of the pointer
    RunFor(1.0f);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-3f);

    // Clamped content never leaves the edges.
    scroll->movementType = engine::MovementType::clamped;
    Drag({150, 200}, {450, 200}, 10);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -1200.0f, 1e-3f);
}

TEST_F(ScrollView, ADragStartedOnAButtonScrollsInsteadOfClicking) {
    GameObject* buttonObject = Element("Level", {150, 50}, {100, 100}, &content->GetGameObject());
    auto* button = buttonObject->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    Click({300, 200});
    EXPECT_EQ(clicks, 1);
    Drag({300, 200}, {200, 200}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(X(), -100.0f, 1e-3f);
    // Outside the viewport's mask the content takes no pointers.
    EXPECT_EQ(Events().Raycast({550, 200}), nullptr);
}

TEST_F(Controls, CrossFadeAlphaRunsInGameOrRealTime) {
    GameObject* a = Element("A", {0, 0}, {10, 10});
    GameObject* b = Element("B", {0, 0}, {10, 10});
    Frames(1);
    auto* ga = a->GetComponent<engine::Image>();
    auto* gb = b->GetComponent<engine::Image>();
    engine::Time::SetTimeScale(0.05f);
    ga->CrossFadeAlpha(0.0f, 0.5f, true);
    gb->CrossFadeAlpha(0.0f, 0.5f, false);
    RunFor(0.25f);
    EXPECT_NEAR(ga->color.a, 0.5f, 0.02f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(ga->color.a, 0.0f);
    EXPECT_NEAR(gb->color.a, 1.0f - 0.55f * 0.05f / 0.5f, 0.01f);
    EXPECT_TRUE(gb->IsCrossFading());
    // The drawn alpha multiplies colour, renderer alpha and groups.
    gb->SetAlpha(0.5f);
    b->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    canvas->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    EXPECT_NEAR(gb->EffectiveAlpha(), gb->color.a * 0.125f, 1e-5f);
}

}  // namespace
