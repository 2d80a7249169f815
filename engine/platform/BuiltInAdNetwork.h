#pragma once

#include <string>

#include "engine/platform/AdNetwork.h"

namespace engine {

// The network of desktop and headless runs: no servers, its own placeholder ads. Loads take
// loadSeconds of real time and can be made to fail; the interstitial covers the screen until its
// close button is pressed; the rewarded video counts videoSeconds of real time down and pays
// only when the count reaches its end; closing it earlier pays nothing. BuiltInAdView
// (engine/platform/BuiltInAdView.h) draws the placeholders and presses the close button for the
// player.
class BuiltInAdNetwork : public AdNetwork {
public:
    struct Settings {
        float loadSeconds = 0.5f;
        float videoSeconds = 5.0f;
        bool failLoads = false;
    };

    enum class AdState { none, loading, loaded, failed, showing, watched };

    static constexpr const char* failMessage = "No fill";

    BuiltInAdNetwork();

    Settings& GetSettings() { return settings; }
    // Loads asked for from now on fail (a network that is down or has nothing to show).
    void SetFailLoads(bool fail) { settings.failLoads = fail; }

    void CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool HasBanner() const override { return bannerCreated; }

    void CreateInterstitial(const std::string& unitId) override;
    void LoadInterstitial() override;
    bool IsInterstitialLoaded() const override { return interstitial.state == AdState::loaded; }
    void ShowInterstitial() override;

    void LoadRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoLoaded() const override { return video.state == AdState::loaded; }
    void ShowRewardedVideo() override;

    std::string TestAppId() const override { return "builtin-test-app"; }
    std::string TestUnitId(AdFormat format) const override;

    void Update(double realTime) override;

    // What the placeholders show.
    AdState BannerState() const { return banner.state; }
    bool IsBannerVisible() const { return bannerVisible && banner.state == AdState::loaded; }
    AdSize BannerSize() const { return bannerSize; }
    AdPosition BannerPosition() const { return bannerPosition; }
    AdState InterstitialState() const { return interstitial.state; }
    AdState RewardedVideoState() const { return video.state; }
    const std::string& UnitId(AdFormat format) const;
    // Whole seconds left on the video's countdown (0 once watched).
    int VideoSecondsLeft() const;
    // The placeholder's close button: ends the interstitial or the video on screen.
    void PressClose();
    // True while a full-screen ad covers the game.
    bool IsCoveringScreen() const;

private:
    struct Ad {
        std::string unitId;
        AdState state = AdState::none;
        double readyAt = 0.0;  // when a load finishes, or the video's end
        bool showWhenLoaded = false;
    };
    void StartLoad(Ad& ad);
    void FinishLoad(Ad& ad, AdFormat format);

    Settings settings;
    double now = 0.0;
    Ad banner;
    bool bannerCreated = false;
    bool bannerVisible = false;
    AdSize bannerSize;
    AdPosition bannerPosition = AdPosition::bottom;
    Ad interstitial;
    Ad video;
};

}  // namespace engine
