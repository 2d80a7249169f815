#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::DrawList;
using engine::FillMethod;
using engine::Image;
using engine::ImageType;

class Drawing : public uitest::UiFixture {
protected:
    DrawList Draw() {
        DrawList list;
        engine::UISystem::Current().Draw(list, {1280, 720});
        return list;
    }
    static int Triangles(const DrawList& list) {
        return static_cast<int>(list.Indices().size() / 3);
    }
};

TEST_F(Drawing, ImagesBecomeTrianglesInOutputPixels) {
    Image* image = Element("Box", {100, 100}, {200, 50})->GetComponent<Image>();
    image->color = {1, 0, 0, 1};
    DrawList list = Draw();
    ASSERT_EQ(Triangles(list), 2);
    // Output pixels run from the top: the box's lower edge at y 100 is row 620.
    float top = 1e9f, bottom = -1e9f;
    for (const auto& v : list.Vertices()) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 0);
    }
    EXPECT_FLOAT_EQ(top, 720 - 150);
    EXPECT_FLOAT_EQ(bottom, 720 - 100);

    // Fills: a bar is one quad of the filled part; a radial half fill fans through two corners.
    image->imageType = ImageType::filled;
    image->SetFillAmount(0.25f);
    list = Draw();
    ASSERT_EQ(Triangles(list), 2);
    float right = 0;
    for (const auto& v : list.Vertices())
        right = std::max(right, v.x);
    EXPECT_FLOAT_EQ(right, 150.0f);
    image->fillMethod = FillMethod::radial_360;
    image->SetFillAmount(0.5f);
    EXPECT_EQ(Triangles(Draw()), 3);
    image->SetFillAmount(0.0f);
    EXPECT_EQ(Triangles(Draw()), 0);
}

TEST_F(Drawing, HiddenFadedAndMaskedElements) {
    engine::GameObject* view = Element("View", {100, 100}, {100, 100});
    view->AddComponent<engine::RectMask2D>();
    Image* inside = Element("Inside", {0, 0}, {300, 100}, view)->GetComponent<Image>();
    auto* group = view->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    DrawList list = Draw();
    ASSERT_EQ(list.Batches().size(), 1u);  // the view and its content, cut to the view
    ASSERT_TRUE(list.Batches()[0].clip.has_value());
    EXPECT_FLOAT_EQ(list.Batches()[0].clip->width, 100.0f);
    EXPECT_EQ(Triangles(list), 4);
    EXPECT_NEAR(list.Vertices().back().a, 128, 1);

    group->alpha = 0.0f;  // nothing left to see: nothing drawn
    EXPECT_EQ(Triangles(Draw()), 0);
    group->alpha = 1.0f;
    inside->SetEnabled(false);
    view->GetComponent<Image>()->SetAlpha(0.0f);
    EXPECT_EQ(Triangles(Draw()), 0);
}

// Graphics join their element when they first wake and leave when destroyed.
TEST_F(Drawing, GraphicsAddedLaterOrRemovedAreDrawnAndHitAccordingly) {
    engine::GameObject* late = Element("Late", {0, 0}, {50, 50}, nullptr, false);
    late->SetActive(false);
    auto* image = late->AddComponent<Image>();  // wakes only with its object
    EXPECT_EQ(Triangles(Draw()), 0);
    EXPECT_EQ(Events().Raycast({25, 25}), nullptr);
    late->SetActive(true);
    EXPECT_EQ(Triangles(Draw()), 2);
    EXPECT_EQ(Events().Raycast({25, 25}), late);
    engine::Object::DestroyImmediate(image);
    EXPECT_EQ(Triangles(Draw()), 0);
    EXPECT_EQ(Events().Raycast({25, 25}), nullptr);
}

}  // namespace
