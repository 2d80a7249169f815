/*
 * Runs the ad network for the whole process. The first manager to wake registers itself, settles
 * the unit ids and subscribes to the three event streams; Start then requests a banner, an
 * interstitial and a video ahead of use. Banner and interstitial showing passes the removal and
 * scene checks, while videos skip both. Outcomes come back as events: closing an interstitial or
 * video loads the next one, and a video's result goes through isCompletedRewared to the stored
 * callback.
 */
#include "game/services/AdsManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "game/services/StorageLocal.h"

namespace game {
namespace {

engine::Ref<AdsManager> registered;

// Scenes 0 to 3 (the main menu and levels 0 to 2) show no banner and no interstitial.
constexpr int firstSceneWithAds = 4;

engine::AdNetwork& Network() {
    return engine::Engine::Current().GetSystem<engine::AdService>().Network();
}

}  // namespace

AdsManager* AdsManager::instance() {
    if (AdsManager* living = registered.Get()) return living;
    // Reached before a manager's Awake has run or after the registered one is destroyed; the
    // manager found is not registered here.
    return engine::FindObjectOfType<AdsManager>();
}

bool AdsManager::IsRegistered() const {
    return registered.Get() == this;
}

bool AdsManager::AdsRemoved() {
    const StorageLocal* storage = StorageLocal::Instance();
    // With no storage in place, ads count as not removed.
    return storage != nullptr && storage->GetRemoveAds();
}

bool AdsManager::SceneShowsAds() {
    return engine::SceneManager::GetActiveScene().BuildIndex() >= firstSceneWithAds;
}

void AdsManager::Awake() {
    // A later manager, such as one in a reloaded scene, removes its whole object and returns
    // before subscribing, so no event is handled twice.
    if (registered) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    registered.Reset(this);
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());

    engine::AdNetwork& network = Network();
    if (appID.empty()) appID = network.TestAppId();
    // Test ids overwrite the three configured unit ids. This has to happen before Start, which
    // hands them to the network.
    if (IsTestID) {
        fullBannerID = network.TestUnitId(engine::AdFormat::interstitial);
        bannerID = network.TestUnitId(engine::AdFormat::banner);
        rewardID = network.TestUnitId(engine::AdFormat::rewarded_video);
    }
    auto& service = engine::Engine::Current().GetSystem<engine::AdService>();
    // The handlers capture this, so the subscriptions must end before the manager does; their ids
    // are kept for OnDestroy.
    subscriptions[0] = service.Subscribe(engine::AdFormat::banner,
                                         [this](const engine::AdEvent& e) { OnBannerEvent(e); });
    subscriptions[1] =
        service.Subscribe(engine::AdFormat::interstitial,
                          [this](const engine::AdEvent& e) { OnInterstitialEvent(e); });
    subscriptions[2] =
        service.Subscribe(engine::AdFormat::rewarded_video,
                          [this](const engine::AdEvent& e) { OnRewardedVideoEvent(e); });
}

void AdsManager::Start() {
    if (!IsRegistered()) return;  // a duplicate on its way out
    RequestBanner();
    RequestInterstitial();
    RequestVideoReward();
    // The banner was requested only to have it ready; it waits hidden for ShowBanner.
    HideBanner();
}

void AdsManager::OnDestroy() {
    // At shutdown the engine or its ad service may be gone already, and then there is nothing to
    // unsubscribe from.
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) {
        if (auto* service = engine->FindSystem<engine::AdService>()) {
            for (int& id : subscriptions) {
                // An id of 0 means no subscription, which is the state of a duplicate that Awake
                // turned away.
                if (id != 0) service->Unsubscribe(id);
                id = 0;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Requests

void AdsManager::RequestBanner() {
    engine::AdNetwork& network = Network();
    // The unit is created first because LoadBanner takes no id and works on the banner just set
    // up. RequestInterstitial follows the same order.
    network.CreateBanner(bannerID, engine::AdSize{320, 50}, engine::AdPosition::bottom);
    network.LoadBanner();
}

void AdsManager::RequestInterstitial() {
    engine::AdNetwork& network = Network();
    network.CreateInterstitial(fullBannerID);
    network.LoadInterstitial();
}

void AdsManager::RequestVideoReward() {
    Network().LoadRewardedVideo(rewardID);
}

// ---------------------------------------------------------------------------------------------
// Showing

void AdsManager::ShowBanner() {
    // Removal is checked when showing, not when requesting: Start requests its ads either way.
    if (AdsRemoved()) return;
    if (SceneShowsAds()) Network().ShowBanner();
}

void AdsManager::HideBanner() {
    // Unlike ShowBanner, hiding has no removal or scene check, so a banner still up can be taken
    // down from any scene.
    engine::AdNetwork& network = Network();
    if (network.HasBanner()) network.HideBanner();
}

bool AdsManager::IsIntertitialLoaded() {
    return Network().IsInterstitialLoaded();
}

void AdsManager::ShowIntertitial() {
    if (AdsRemoved()) return;
    // Without a loaded interstitial the call returns at once, so the flow between levels never
    // waits for an ad.
    if (SceneShowsAds() && IsIntertitialLoaded()) {
        Network().ShowInterstitial();
        engine::Log::Info("Show intersitial");
    }
}

bool AdsManager::IsRewardLoaded() {
    return Network().IsRewardedVideoLoaded();
}

void AdsManager::ShowVideoRewared(std::function<void(bool)> callback) {
    // Stored before the network is called, so an event raised during the calls below already finds
    // its callback.
    RewardedEvent = std::move(callback);
    if (!IsRewardLoaded()) RequestVideoReward();
    Network().ShowRewardedVideo();
}

// ---------------------------------------------------------------------------------------------
// Events

void AdsManager::OnBannerEvent(const engine::AdEvent& event) {
    using Kind = engine::AdEventKind;
    // Banner events are only logged; no state of the manager depends on them.
    switch (event.kind) {
        case Kind::loaded:
            engine::Log::Info("HandleAdLoaded event received");
            break;
        case Kind::failed_to_load:
            engine::Log::Info("HandleFailedToReceiveAd event received with message: " +
                              event.message);
            break;
        case Kind::opening:
            engine::Log::Info("HandleAdOpened event received");
            break;
        case Kind::closed:
            engine::Log::Info("HandleAdClosed event received");
            break;
        case Kind::left_application:
            engine::Log::Info("HandleAdLeftApplication event received");
            break;
        default:
            break;
    }
}

void AdsManager::OnInterstitialEvent(const engine::AdEvent& event) {
    using Kind = engine::AdEventKind;
    switch (event.kind) {
        case Kind::loaded:
            engine::Log::Info("HandleInterstitialLoaded event received");
            break;
        case Kind::failed_to_load:
            engine::Log::Info("HandleInterstitialFailedToLoad event received with message: " +
                              event.message);
            break;
        case Kind::opening:
            engine::Log::Info("HandleInterstitialOpened event received");
            break;
        case Kind::closed:
            // A fresh one loads for the next time.
            RequestInterstitial();
            break;
        case Kind::left_application:
            engine::Log::Info("HandleInterstitialLeftApplication event received");
            break;
        default:
            break;
    }
}

void AdsManager::OnRewardedVideoEvent(const engine::AdEvent& event) {
    using Kind = engine::AdEventKind;
    // The reward and the closing arrive as separate events. Rewarded only sets the flag; closed
    // reads it and reports. So rewarded followed by closed gives the caller true, and closed alone
    // gives false.
    switch (event.kind) {
        case Kind::rewarded:
            isCompletedRewared = true;
            break;
        case Kind::failed_to_load: {
            isCompletedRewared = false;
            // A video asked for that cannot load will never close: its caller hears the failure
            // now rather than never.
            std::function<void(bool)> callback = std::move(RewardedEvent);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly; a
            // later event then cannot report the same video twice.
            RewardedEvent = nullptr;
            // The preload from Start has no caller, and calling an empty std::function would
            // throw.
            if (callback) callback(false);
            break;
        }
        case Kind::closed: {
            // The callback may ask for another video: it is taken out before it runs.
            std::function<void(bool)> callback = std::move(RewardedEvent);
            RewardedEvent = nullptr;
            // The flag is copied and cleared before the callback runs, so a reward from this video
            // cannot count for one the callback asks for.
            const bool paid = isCompletedRewared;
            isCompletedRewared = false;
            if (callback) callback(paid);
            RequestVideoReward();
            break;
        }
        default:
            break;
    }
}

// Only the configuration is exposed to content; the pending callback and the reward flag are state
// of the running process.
void AdsManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("IsTestID", &AdsManager::IsTestID);
    f.Field("appID", &AdsManager::appID);
    f.Field("fullBannerID", &AdsManager::fullBannerID);
    f.Field("bannerID", &AdsManager::bannerID);
    f.Field("rewardID", &AdsManager::rewardID);
}

WRECKWAY_REGISTER_COMPONENT(AdsManager)

}  // namespace game
