/*
 * Plays banners, interstitials and rewarded videos through the ad manager against the built-in
 * network, and checks what is shown, paid and spaced out. The fixture enters a level where ads are
 * allowed, puts the manager and the interstitial spacer on one object, and runs long enough for
 * the first loads to finish. Tests then drive the game through those two components, steer the
 * network directly to close ads or make loads fail, and advance time themselves. Results are read
 * from callbacks, the network's state and the captured log, so time must run after each request or
 * close before its effect is checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "engine/platform/BuiltInAdNetwork.h"
#include "game/GameTestKit.h"
#include "game/services/AdsManager.h"
#include "game/services/StorageLocal.h"
#include "game/services/TimeControlAds.h"

using engine::BuiltInAdNetwork;
using game::AdsManager;
using State = BuiltInAdNetwork::AdState;

namespace {

struct AdsTest : gametest::GameFixture {
    AdsTest() {
        EnterScene(5);  // level 4: ads are shown here
        auto* object = engine::GameObject::Create("Ads");
        ads = object->AddComponent<AdsManager>();
        timed = object->AddComponent<game::TimeControlAds>();
        RunSeconds(0.6f);  // the first activation asks for every format; they load
    }
    BuiltInAdNetwork& Network() {
        // Casting to a reference throws if some other network is installed, so a wrong setup fails
        // at once instead of passing on a null pointer.
        return dynamic_cast<BuiltInAdNetwork&>(engine.GetSystem<engine::AdService>().Network());
    }
    // Shows a video and watches it for `seconds` before closing it; the callback's results.
    std::vector<bool> WatchVideo(float seconds) {
        // A list rather than a single flag, so that {true} also proves the callback ran exactly
        // once.
        std::vector<bool> results;
        ads->ShowVideoRewared([&results](bool paid) { results.push_back(paid); });
        // The added 0.6 seconds covers loading when no video is ready. When one is, it simply
        // plays longer: 3.6 seconds still counts as closed early.
        RunSeconds(0.6f + seconds);
        Network().PressClose();
        RunSeconds(0.1f);
        return results;
    }

    AdsManager* ads = nullptr;
    game::TimeControlAds* timed = nullptr;
};

TEST_F(AdsTest, StartsWithEveryFormatRequestedWithTestUnitsAndTheBannerHidden) {
    EXPECT_EQ(AdsManager::instance(), ads);
    EXPECT_EQ(Network().UnitId(engine::AdFormat::banner), "builtin-test-banner");
    EXPECT_EQ(ads->appID, "builtin-test-app");
    EXPECT_TRUE(ads->IsIntertitialLoaded());
    EXPECT_TRUE(ads->IsRewardLoaded());
    EXPECT_FALSE(Network().IsBannerVisible());
    ads->ShowBanner();
    EXPECT_TRUE(Network().IsBannerVisible());
    ads->HideBanner();
    EXPECT_FALSE(Network().IsBannerVisible());
}

TEST_F(AdsTest, NoBannerOrInterstitialBeforeLevelThreeOrOnceAdsAreRemoved) {
    engine::LogCapture log;
    // Scene 5 is level 4, so scene 4 is level 3, the first with ads, and these four all lie before
    // it.
    for (int scene : {0, 1, 2, 3}) {
        EnterScene(scene);
        ads->ShowBanner();
        ads->ShowIntertitial();
        EXPECT_FALSE(Network().IsBannerVisible()) << scene;
        EXPECT_FALSE(Network().IsCoveringScreen()) << scene;
    }
    EXPECT_EQ(AdsManager::instance(), ads);  // it outlives the scenes

    EnterScene(4);
    game::StorageLocal::Instance()->SetRemoveAds(true);
    ads->ShowBanner();
    ads->ShowIntertitial();
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_FALSE(Network().IsCoveringScreen());
    EXPECT_FALSE(log.Contains("Show intersitial"));
    // Rewarded videos still play.
    EXPECT_EQ(WatchVideo(5.0f), std::vector<bool>{true});

    game::StorageLocal::Instance()->SetRemoveAds(false);
    ads->ShowIntertitial();
    EXPECT_TRUE(log.Contains("Show intersitial"));
    EXPECT_EQ(Network().InterstitialState(), State::showing);
}

TEST_F(AdsTest, AVideoPaysOnceWhenWatchedToItsEndAndNothingWhenClosedEarly) {
    EXPECT_EQ(WatchVideo(5.0f), std::vector<bool>{true});
    EXPECT_FALSE(ads->isCompletedRewared);
    // After every video the next one loads.
    EXPECT_EQ(Network().RewardedVideoState(), State::loading);
    // The next video is still loading when this one is asked for, so it also relies on the request
    // being kept until the load finishes.
    EXPECT_EQ(WatchVideo(3.0f), std::vector<bool>{false});
    EXPECT_EQ(Network().RewardedVideoState(), State::loading);
    EXPECT_EQ(WatchVideo(5.0f), std::vector<bool>{true});  // an early close leaves nothing behind
}

TEST_F(AdsTest, ASecondRequestBeforeTheFirstVideoClosesTakesTheResult) {
    // Optionals tell a callback that was not called from one called with false.
    std::optional<bool> first, second;
    ads->ShowVideoRewared([&](bool paid) { first = paid; });
    RunSeconds(1.0f);
    // Made while the first video is playing: no second video starts, but the callback is replaced,
    // so the one close reports to the later caller alone.
    ads->ShowVideoRewared([&](bool paid) { second = paid; });
    RunSeconds(5.0f);
    Network().PressClose();
    RunSeconds(0.1f);
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(second, true);
}

TEST_F(AdsTest, AVideoThatWasNotLoadedPlaysOnceItLoadsAndFailuresAreOnlyLogged) {
    // The video loaded in the fixture is unaffected, as failure applies to loads made from now on.
    Network().SetFailLoads(true);
    engine::LogCapture log;
    ads->RequestBanner();
    ads->RequestInterstitial();
    RunSeconds(0.6f);
    EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(
        log.Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(ads->IsIntertitialLoaded());

    Network().SetFailLoads(false);
    WatchVideo(5.0f);  // uses up the loaded one; the next load starts
    std::optional<bool> result;
    ads->ShowVideoRewared([&](bool paid) { result = paid; });
    // Six seconds leave room for the load as well as the five seconds of watching that earn the
    // reward.
    RunSeconds(6.0f);
    Network().PressClose();
    RunSeconds(0.1f);
    EXPECT_EQ(result, true);
}

TEST_F(AdsTest, ASecondManagerOrSpacerRemovesItselfAndTheFirstStaysInCharge) {
    // Held by a Ref, which can still be asked whether the object lives after it has been
    // destroyed; a raw pointer would dangle.
    const engine::Ref<engine::GameObject> other = engine::GameObject::Create("MoreAds");
    other->AddComponent<AdsManager>();
    other->AddComponent<game::TimeControlAds>();
    RunSeconds(0.1f);
    EXPECT_FALSE(other.IsLiving());
    EXPECT_EQ(AdsManager::instance(), ads);
    EXPECT_EQ(game::TimeControlAds::instance.Get(), timed);
    // The first one still hears its videos.
    EXPECT_EQ(WatchVideo(5.0f), std::vector<bool>{true});
}

TEST_F(AdsTest, RestartingTwiceWithinThirtySecondsShowsAtMostOneInterstitial) {
    engine::LogCapture log;
    // The first restart finds nothing loaded; the spacing starts anyway.
    Network().SetFailLoads(true);
    // Creating a new interstitial discards the one the fixture loaded, and its own load fails, so
    // nothing is ready for the first restart.
    Network().CreateInterstitial("unit");
    Network().LoadInterstitial();
    RunSeconds(0.6f);
    Network().SetFailLoads(false);
    timed->ShowAds();
    EXPECT_TRUE(timed->Block);
    ads->RequestInterstitial();
    RunSeconds(1.0f);
    // With an ad known to be ready, the zero count below can be put down to the spacing and not to
    // an empty slot.
    ASSERT_TRUE(ads->IsIntertitialLoaded());
    timed->ShowAds();
    EXPECT_EQ(log.Count("Show intersitial"), 0);

    // This makes 30.5 seconds since the first restart but 29.5 since the second, so the block
    // lifting also shows that a refused call does not extend the spacing.
    RunSeconds(29.5f);
    EXPECT_FALSE(timed->Block);
    timed->ShowAds();
    EXPECT_EQ(log.Count("Show intersitial"), 1);
    Network().PressClose();
    RunSeconds(1.0f);
    EXPECT_TRUE(ads->IsIntertitialLoaded());  // a fresh one for next time
    // An ad is ready again, but only a second has passed since the last was shown, so the count
    // stays at one.
    timed->ShowAds();
    EXPECT_EQ(log.Count("Show intersitial"), 1);
}

TEST_F(AdsTest, DelayingAgainRestartsTheSpacing) {
    timed->DelayAds();
    RunSeconds(20.0f);
    timed->DelayAds();
    RunSeconds(20.0f);
    // Forty seconds after the first delay but twenty after the second: had the first countdown
    // kept running, it would have lifted the block at thirty. The next wait brings the second to
    // 30.5.
    EXPECT_TRUE(timed->Block);
    RunSeconds(10.5f);
    EXPECT_FALSE(timed->Block);
}

}  // namespace
