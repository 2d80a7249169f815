#pragma once

#include <functional>
#include <string>

namespace engine {

enum class AdFormat { banner, interstitial, rewarded_video };

// What an advertising network reports about one of its ads.
enum class AdEventKind {
    loaded,
    failed_to_load,    // with the network's message
    opening,           // shown full screen, or a banner was tapped
    closed,            // the player is back in the game
    left_application,  // the player followed the ad out of the game
    rewarded,          // the rewarded video was watched to its end
    completed,         // the rewarded video finished playing
};

struct AdEvent {
    AdFormat format = AdFormat::banner;
    AdEventKind kind = AdEventKind::loaded;
    std::string message;
};

struct AdSize {
    int width = 320;
    int height = 50;
};

enum class AdPosition { top, bottom };

// An advertising network: one banner, one interstitial and the shared rewarded video. Requests
// return at once; results come back as events. A network may raise its events on any thread:
// it hands them to the sink, and AdService delivers them on the main thread at the start of the
// next frame.
class AdNetwork {
public:
    using EventSink = std::function<void(AdEvent)>;

    virtual ~AdNetwork() = default;

    // A new banner replaces the old one. A banner shows as soon as it has loaded unless hidden.
    virtual void CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool HasBanner() const = 0;

    // A new interstitial replaces the old one; each one shows once.
    virtual void CreateInterstitial(const std::string& unitId) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // The network's published test units, used while the game runs with test IDs.
    virtual std::string TestAppId() const = 0;
    virtual std::string TestUnitId(AdFormat format) const = 0;

    // Once a frame on the main thread, with the real time in seconds.
    virtual void Update(double /*realTime*/) {}

    void SetEventSink(EventSink sink) { eventSink = std::move(sink); }

protected:
    void Raise(AdFormat format, AdEventKind kind, std::string message = {}) {
        if (eventSink) eventSink(AdEvent{format, kind, std::move(message)});
    }

private:
    EventSink eventSink;
};

}  // namespace engine
