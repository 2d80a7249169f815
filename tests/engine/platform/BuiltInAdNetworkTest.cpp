/*
 * Plays the built-in ad network inside a running engine and checks how ads load, show, close and
 * pay out. Calls on the network change its state, while the events go through AdService and reach
 * the listeners during a frame, so the tests run frames before they read what was heard. The
 * fixture listens to the three formats and gathers their events in one list, which Kinds splits by
 * format. A test with a second part clears that list first.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/AdService.h"
#include "engine/platform/BuiltInAdNetwork.h"

using namespace engine;
using State = BuiltInAdNetwork::AdState;

namespace {

struct BuiltInAdsTest : ::testing::Test {
    BuiltInAdsTest() {
        // Members are built before the constructor's body runs, so the service and the list are
        // ready when the listeners are added.
        for (AdFormat format :
             {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded_video}) {
            service.Subscribe(format, [this](const AdEvent& e) { heard.push_back(e); });
        }
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.3 s is 18 frames, even if the product
        // comes out just under 18.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // Keeps the order of arrival, so a test can compare the full course of one format whatever the
    // others did.
    std::vector<AdEventKind> Kinds(AdFormat format) const {
        std::vector<AdEventKind> out;
        for (const AdEvent& e : heard) {
            if (e.format == format) out.push_back(e.kind);
        }
        return out;
    }

    // Must stay the first member: service and network below are references into it, and members
    // are built in the order they are declared.
    Engine engine;
    AdService& service = engine.GetSystem<AdService>();
    // A cast to a reference throws when the engine runs another network, so no test goes on
    // against the wrong one.
    BuiltInAdNetwork& network = dynamic_cast<BuiltInAdNetwork&>(service.Network());
    std::vector<AdEvent> heard;
};

TEST_F(BuiltInAdsTest, LoadsTakeTheirTimeAndFailWhenToldWithAMessage) {
    network.CreateBanner("unit", AdSize{320, 50}, AdPosition::bottom);
    network.LoadBanner();
    network.CreateInterstitial("unit");
    network.LoadInterstitial();
    EXPECT_FALSE(network.IsInterstitialLoaded());
    // The load takes longer than 0.3 s and is done by 0.6 s; the two runs check it from both
    // sides.
    Run(0.3f);
    EXPECT_TRUE(heard.empty());
    Run(0.3f);
    EXPECT_TRUE(network.IsInterstitialLoaded());
    EXPECT_TRUE(network.IsBannerVisible());  // a banner shows once loaded unless hidden
    EXPECT_EQ(network.BannerSize().width, 320);
    EXPECT_EQ(network.BannerSize().height, 50);
    EXPECT_EQ(Kinds(AdFormat::banner), std::vector<AdEventKind>{AdEventKind::loaded});

    heard.clear();
    network.SetFailLoads(true);
    network.LoadRewardedVideo("unit");
    Run(0.6f);
    // Stops the test here if nothing came, since heard[0] is read next.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, AdEventKind::failed_to_load);
    EXPECT_EQ(heard[0].message, "No fill");
    EXPECT_FALSE(network.IsRewardedVideoLoaded());
    network.ShowRewardedVideo();  // nothing to show
    EXPECT_FALSE(network.IsCoveringScreen());
}

TEST_F(BuiltInAdsTest, AnInterstitialCoversTheScreenUntilClosedAndShowsOnce) {
    network.CreateInterstitial("unit");
    network.LoadInterstitial();
    Run(0.6f);
    network.ShowInterstitial();
    EXPECT_TRUE(network.IsCoveringScreen());
    Run(10.0f);  // it waits for the player
    EXPECT_TRUE(network.IsCoveringScreen());
    network.PressClose();
    EXPECT_FALSE(network.IsCoveringScreen());
    EXPECT_FALSE(network.IsInterstitialLoaded());
    network.ShowInterstitial();  // used up
    // Gives a second opening time to arrive, if one had been posted. The list below allows just
    // one.
    Run(0.1f);
    EXPECT_EQ(
        Kinds(AdFormat::interstitial),
        (std::vector<AdEventKind>{AdEventKind::loaded, AdEventKind::opening, AdEventKind::closed}));
}

TEST_F(BuiltInAdsTest, TheRewardedVideoPaysOnlyWhenItsCountdownRunsOut) {
    network.GetSettings().videoSeconds = 5.0f;
    network.LoadRewardedVideo("unit");
    // Asked for while loading: it plays as soon as it is there.
    network.ShowRewardedVideo();
    // Covers the load and perhaps the first moments of the video, which starts without another
    // call.
    Run(0.6f);
    ASSERT_EQ(network.RewardedVideoState(), State::showing);
    Run(2.0f);
    // At least 2 of the 5 seconds have played, so no more than 3 are left.
    EXPECT_EQ(network.VideoSecondsLeft(), 3);
    network.PressClose();  // skipped: no reward
    Run(0.1f);
    EXPECT_EQ(
        Kinds(AdFormat::rewarded_video),
        (std::vector<AdEventKind>{AdEventKind::loaded, AdEventKind::opening, AdEventKind::closed}));

    heard.clear();
    network.LoadRewardedVideo("unit");
    Run(0.6f);
    network.ShowRewardedVideo();
    // This time the video was loaded before it was shown, so the full 5 s start here and 0.1 s
    // remains after this run.
    Run(4.9f);
    EXPECT_EQ(Kinds(AdFormat::rewarded_video),
              (std::vector<AdEventKind>{AdEventKind::loaded, AdEventKind::opening}));
    // The clock stops while the game is in the background.
    engine.SetPaused(true);
    Run(10.0f);
    engine.SetPaused(false);
    EXPECT_EQ(network.RewardedVideoState(), State::showing);
    // Passes the last 0.1 s. Had the 10 s in the background counted, the video would have been
    // over before this.
    Run(0.2f);
    EXPECT_EQ(network.RewardedVideoState(), State::watched);
    EXPECT_TRUE(network.IsCoveringScreen());  // until the player closes it
    network.PressClose();
    // Closing takes effect at once, but its event needs a frame to be heard.
    Run(0.05f);
    EXPECT_EQ(
        Kinds(AdFormat::rewarded_video),
        (std::vector<AdEventKind>{AdEventKind::loaded, AdEventKind::opening, AdEventKind::rewarded,
                                  AdEventKind::completed, AdEventKind::closed}));
}

TEST_F(BuiltInAdsTest, EventsFromAnotherThreadArriveOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> deliveredOn;
    service.Subscribe(AdFormat::rewarded_video,
                      [&](const AdEvent&) { deliveredOn.push_back(std::this_thread::get_id()); });
    // This thread does nothing but post. It is joined before deliveredOn is read, so an entry
    // found then could only come from a delivery made inside Post.
    std::thread sdk([this] {
        for (int i = 0; i < 100; ++i)
            service.Post(AdEvent{AdFormat::rewarded_video, AdEventKind::rewarded, {}});
    });
    sdk.join();
    EXPECT_TRUE(deliveredOn.empty());
    engine.Frame(1.0f / 60.0f);
    // One frame hands out the whole queue, not one event per frame.
    ASSERT_EQ(deliveredOn.size(), 100u);
    for (std::thread::id id : deliveredOn)
        EXPECT_EQ(id, mainThread);
}

TEST_F(BuiltInAdsTest, AListenerMayUnsubscribeWhileHearing) {
    int first = 0, second = 0;
    // Filled in after the first listener is added; that listener holds it by reference and so sees
    // the real id when the event comes.
    int secondId = 0;
    service.Subscribe(AdFormat::banner, [&](const AdEvent&) {
        ++first;
        service.Unsubscribe(secondId);
    });
    secondId = service.Subscribe(AdFormat::banner, [&](const AdEvent&) { ++second; });
    service.Post(AdEvent{AdFormat::banner, AdEventKind::loaded, {}});
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(first, 1);
    // The second listener was removed while this very event was being handed out, and is skipped
    // for it too.
    EXPECT_EQ(second, 0);
}

}  // namespace
