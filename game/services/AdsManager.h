#pragma once

#include <functional>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/AdNetwork.h"

namespace game {

// The game's advertising: a bottom banner while a level is being set up, interstitials between
// levels and rewarded videos the player chooses to watch. Banner and interstitial appear only
// from level 3 on and never once ads are removed; rewarded videos always work. Each video ends in
// one yes/no result for whoever asked for it. One manager lives for the whole process.
class AdsManager : public engine::Behaviour {
public:
    // The manager of the process, looked up among the scene's objects when none is registered.
    static AdsManager* instance();

    bool IsTestID = true;  // use the network's test units instead of the configured ones
    std::string appID;     // empty: the network's test application
    std::string fullBannerID;
    std::string bannerID;
    std::string rewardID;
    // The result callback of the video being shown.
    std::function<void(bool)> RewardedEvent;
    bool isCompletedRewared = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    bool IsIntertitialLoaded();
    void ShowIntertitial();
    bool IsRewardLoaded();
    // The callback hears true when the video was watched to its end, false when it closed early
    // or could not load.
    void ShowVideoRewared(std::function<void(bool)> callback);

    void RequestBanner();
    void RequestInterstitial();
    void RequestVideoReward();

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    static bool AdsRemoved();
    static bool SceneShowsAds();
    bool IsRegistered() const;
    void OnBannerEvent(const engine::AdEvent& event);
    void OnInterstitialEvent(const engine::AdEvent& event);
    void OnRewardedVideoEvent(const engine::AdEvent& event);

    int subscriptions[3] = {0, 0, 0};
};

}  // namespace game
