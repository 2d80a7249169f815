// The coins offer of level 0 on the desktop: the built-in network's placeholder video covers the
// screen, counts down and pays the saved reward when watched; skipped, or when the network cannot
// load a video, the player hears "Error!" and nothing is paid.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/platform/AdService.h"
#include "engine/platform/BuiltInAdNetwork.h"
#include "engine/platform/BuiltInAdView.h"
#include "game/services/Economy.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/GameTestKit.h"

namespace {

struct CoinsOffer : ::testing::Test, gametest::GameSession {
    CoinsOffer() : GameSession(Start::headless) {}
    void SetUp() override {
        ASSERT_TRUE(Load(1)) << engine::SceneLoader::LastFault();
        RunSeconds(0.6f);  // the first video loads
        canvas = game::InGameCanvas::instance.Get();
        view = engine.FindObjectOfType<engine::BuiltInAdView>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(view, nullptr) << "the level places the advertising services";
    }
    engine::BuiltInAdNetwork& Network() {
        return dynamic_cast<engine::BuiltInAdNetwork&>(
            engine.GetSystem<engine::AdService>().Network());
    }
    void Tap(engine::GameObject* control) {
        Pointer(0, engine::PointerPhase::down, control);
        engine.Frame(1.0f / 60.0f);
        Pointer(0, engine::PointerPhase::up, control);
        engine.Frame(1.0f / 60.0f);
    }
    void TapOffer() { Tap(&canvas->GetTransform().Find("Preplay/Coins Offer")->GetGameObject()); }
    bool Covering() const { return view->root && view->root->ActiveInHierarchy(); }
    std::string Dialog() const {
        const game::DialogWindow* dialog = game::DialogWindow::instance.Get();
        return dialog != nullptr && dialog->IsOpen() ? dialog->dialogText->text : std::string();
    }
    int Money() const { return game::Economy::instance()->money(); }

    game::InGameCanvas* canvas = nullptr;
    engine::BuiltInAdView* view = nullptr;
};

TEST_F(CoinsOffer, AWatchedPlaceholderVideoPaysTheSavedReward) {
    EXPECT_EQ(canvas->rewaredCoinsText2->text, "500");
    TapOffer();
    ASSERT_TRUE(Covering());
    EXPECT_EQ(view->titleText->text, "Placeholder video");
    EXPECT_EQ(view->countdownText->text, "Reward in 3 s");
    EXPECT_EQ(view->closeText->text, "Skip");
    RunSeconds(3.1f);
    EXPECT_EQ(view->countdownText->text, "Reward earned!");
    EXPECT_EQ(view->closeText->text, "Close");
    Tap(&view->closeButton->GetGameObject());
    EXPECT_FALSE(Covering());
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(canvas->rewardedCoinsText->text, "+500 $");
    EXPECT_EQ(Dialog(), "");
}

TEST_F(CoinsOffer, ASkippedVideoPaysNothingAndSaysSo) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "skipped with the back key" : "skipped with its button");
        RunSeconds(0.6f);  // the next video loads
        TapOffer();
        ASSERT_TRUE(Covering());
        RunSeconds(1.0f);
        if (backKey) {
            EXPECT_TRUE(PressBackKey());
        } else {
            Tap(&view->closeButton->GetGameObject());
        }
        EXPECT_FALSE(Covering());
        EXPECT_EQ(Dialog(), "Error!");
        EXPECT_EQ(Money(), 0);
        EXPECT_FALSE(canvas->IsPaused()) << "the back key closed the video only";
        EXPECT_TRUE(PressBackKey());  // and then the notice
        RunSeconds(0.4f);
        EXPECT_EQ(Dialog(), "");
    }
}

// The video on hand still plays; the one after it cannot load, and asking for it says so.
TEST_F(CoinsOffer, ANetworkThatCannotLoadAVideoSaysSo) {
    Network().SetFailLoads(true);
    TapOffer();
    RunSeconds(3.1f);
    Tap(&view->closeButton->GetGameObject());
    EXPECT_EQ(Money(), 500);
    RunSeconds(0.6f);
    TapOffer();
    RunSeconds(0.6f);
    EXPECT_FALSE(Covering());
    EXPECT_EQ(Dialog(), "Error!");
    EXPECT_EQ(Money(), 500);
}

}  // namespace
