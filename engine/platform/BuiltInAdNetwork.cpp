/*
 * Simulates an ad network with one small state machine per ad, driven by the time passed to
 * Update. A load request only sets a deadline; Update compares it with now, finishes the load and
 * raises the result. An interstitial goes from loaded to showing and back to none on PressClose,
 * while a video passes through watched when its countdown ends. Because now moves only in Update,
 * deadlines count from the latest frame's time.
 */
#include "engine/platform/BuiltInAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

BuiltInAdNetwork::BuiltInAdNetwork() = default;

std::string BuiltInAdNetwork::TestUnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::banner:
            return "builtin-test-banner";
        case AdFormat::interstitial:
            return "builtin-test-interstitial";
        case AdFormat::rewarded_video:
            return "builtin-test-rewarded-video";
    }
    return {};
}

// The reference points into the ad itself, so its text changes when that ad gets a new unit.
const std::string& BuiltInAdNetwork::UnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::banner:
            return banner.unitId;
        case AdFormat::interstitial:
            return interstitial.unitId;
        case AdFormat::rewarded_video:
            break;
    }
    return video.unitId;
}

void BuiltInAdNetwork::StartLoad(Ad& ad) {
    // A repeated request neither restarts the wait nor raises a second loaded event.
    if (ad.state == AdState::loading || ad.state == AdState::loaded) return;
    ad.state = AdState::loading;
    // With now at 10.0 and loadSeconds at 0.5 the load ends in the first Update at 10.5 or later.
    // Even a wait of 0 ends in an Update, not inside the request.
    ad.readyAt = now + settings.loadSeconds;
}

void BuiltInAdNetwork::FinishLoad(Ad& ad, AdFormat format) {
    // The setting is read when the load ends, so switching it on also fails a load already under
    // way.
    if (settings.failLoads) {
        ad.state = AdState::failed;
        // A request to play on arrival ends with the failed load; a later load will not start the
        // video by itself.
        ad.showWhenLoaded = false;
        Raise(format, AdEventKind::failed_to_load, failMessage);
        return;
    }
    ad.state = AdState::loaded;
    Raise(format, AdEventKind::loaded);
}

// ---------------------------------------------------------------------------------------------
// Banner

void BuiltInAdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    // The fresh Ad starts at state none, which discards a loaded banner or a pending load. Nothing
    // shows until LoadBanner has run and its wait is over.
    banner = Ad{unitId};
    bannerCreated = true;
    bannerVisible = true;
    bannerSize = size;
    bannerPosition = position;
}

void BuiltInAdNetwork::LoadBanner() {
    if (!bannerCreated) {
        Log::Warning("Built-in ads: a banner was loaded before it was created");
        return;
    }
    if (banner.state == AdState::failed) banner.state = AdState::none;
    StartLoad(banner);
}

void BuiltInAdNetwork::ShowBanner() {
    if (bannerCreated) bannerVisible = true;
}

void BuiltInAdNetwork::HideBanner() {
    // Only the flag changes: a load goes on while the banner is hidden, and ShowBanner reveals it
    // without a new load.
    bannerVisible = false;
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void BuiltInAdNetwork::CreateInterstitial(const std::string& unitId) {
    if (interstitial.state == AdState::showing) {
        Log::Warning("Built-in ads: a new interstitial replaces the one on screen");
    }
    interstitial = Ad{unitId};
}

void BuiltInAdNetwork::LoadInterstitial() {
    if (interstitial.state == AdState::failed) interstitial.state = AdState::none;
    StartLoad(interstitial);
}

void BuiltInAdNetwork::ShowInterstitial() {
    // Closing returns the state to none, so every showing needs its own load first.
    if (interstitial.state != AdState::loaded) {
        Log::Warning("Built-in ads: the interstitial is not loaded yet");
        return;
    }
    interstitial.state = AdState::showing;
    Raise(AdFormat::interstitial, AdEventKind::opening);
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

void BuiltInAdNetwork::LoadRewardedVideo(const std::string& unitId) {
    // While a video plays, readyAt holds its end; starting a load now would overwrite that and
    // lose the countdown.
    if (video.state == AdState::showing || video.state == AdState::watched) {
        Log::Warning("Built-in ads: a rewarded video was loaded while one is on screen");
        return;
    }
    // The new unit is stored even if a load is pending or done; StartLoad then keeps that load as
    // it is.
    video.unitId = unitId;
    if (video.state == AdState::failed) video.state = AdState::none;
    StartLoad(video);
}

void BuiltInAdNetwork::ShowRewardedVideo() {
    switch (video.state) {
        case AdState::loaded:
            video.state = AdState::showing;
            // From here readyAt means the end of the video, no longer the end of the load.
            video.readyAt = now + settings.videoSeconds;
            Raise(AdFormat::rewarded_video, AdEventKind::opening);
            return;
        case AdState::loading:
            // The player asked for it: it plays as soon as it has loaded.
            video.showWhenLoaded = true;
            return;
        default:
            Log::Warning("Built-in ads: the rewarded video is not loaded yet");
            return;
    }
}

int BuiltInAdNetwork::VideoSecondsLeft() const {
    if (video.state != AdState::showing) return 0;
    // Rounding up keeps the count above 0 until the end: 4.2 seconds left reads 5, and 0.3 reads
    // 1. The max covers a deadline that has already passed.
    return static_cast<int>(std::ceil(std::max(0.0, video.readyAt - now)));
}

// ---------------------------------------------------------------------------------------------

void BuiltInAdNetwork::PressClose() {
    if (interstitial.state == AdState::showing) {
        interstitial.state = AdState::none;
        Raise(AdFormat::interstitial, AdEventKind::closed);
        return;
    }
    if (video.state == AdState::showing || video.state == AdState::watched) {
        // No reward is decided here: Update raises it on reaching watched, so closing a video that
        // is still showing just leaves that step out.
        video.state = AdState::none;
        Raise(AdFormat::rewarded_video, AdEventKind::closed);
    }
}

bool BuiltInAdNetwork::IsCoveringScreen() const {
    return interstitial.state == AdState::showing || video.state == AdState::showing ||
           video.state == AdState::watched;
}

void BuiltInAdNetwork::Update(double realTime) {
    now = realTime;
    if (banner.state == AdState::loading && now >= banner.readyAt) {
        FinishLoad(banner, AdFormat::banner);
    }
    if (interstitial.state == AdState::loading && now >= interstitial.readyAt) {
        FinishLoad(interstitial, AdFormat::interstitial);
    }
    if (video.state == AdState::loading && now >= video.readyAt) {
        FinishLoad(video, AdFormat::rewarded_video);
        // FinishLoad may have failed the ad, so the state is checked again before playing.
        if (video.state == AdState::loaded && video.showWhenLoaded) {
            video.showWhenLoaded = false;
            ShowRewardedVideo();
        }
    }
    // Tested after the load step, so a video started just above with a length of 0 ends in this
    // same call. Leaving showing makes the reward come once per playing.
    if (video.state == AdState::showing && now >= video.readyAt) {
        // Watched to the end: the reward is earned, closing now pays.
        video.state = AdState::watched;
        Raise(AdFormat::rewarded_video, AdEventKind::rewarded);
        Raise(AdFormat::rewarded_video, AdEventKind::completed);
    }
}

}  // namespace engine
