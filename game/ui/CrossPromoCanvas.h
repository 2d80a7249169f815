#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/ICrossPromoCanvas.h"

namespace game {

// What both kinds of notification layout show: the promoted app and the two buttons.
struct CrossPromoAppLines {
    engine::Ref<engine::Image> appIconImage;
    engine::Ref<engine::Text> appNameText;
    engine::Ref<engine::Text> developerNameText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::GameObject> notificationRoot;

    template <class Target>
    static void Describe(engine::FieldBuilder<Target>& f);
};

// One layout of the video notification.
struct CrossPromoVideoTarget : CrossPromoAppLines {
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Image> videoRenderer;  // shows the video's pictures

    static void Describe(engine::FieldBuilder<CrossPromoVideoTarget>& f);
};

// One layout of the interstitial notification.
struct CrossPromoInterstitialTarget : CrossPromoAppLines {
    engine::Ref<engine::Image> interstitialImage;

    static void Describe(engine::FieldBuilder<CrossPromoInterstitialTarget>& f);
};

// The cross-promotion window: shows a notification for the maker's other app as a video or an
// interstitial picture, in a horizontal or a vertical layout, with the app's icon, name and
// developer and a button to its store page. While a video notification is up every other sound
// of the scene is silenced; closing it gives each source its volume back.
class CrossPromoCanvas : public engine::Behaviour, public ICrossPromoCanvas {
public:
    static constexpr float fadeSeconds = 0.6f;

    std::optional<CrossPromoLaunchPackage> package;
    CrossPromoVideoTarget horizontalVideoTarget;
    CrossPromoVideoTarget verticalVideoTarget;
    CrossPromoInterstitialTarget horizontalInterstitialTarget;
    CrossPromoInterstitialTarget verticalInterstitialTarget;
    std::vector<engine::Ref<engine::AudioSource>> muteExceptions;
    CrossPromoVideoTarget* currentVideoTarget = nullptr;
    CrossPromoInterstitialTarget* currentInterstitialTarget = nullptr;
    // Each silenced source with its volume before.
    std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> mutedAudioSources;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void OnDestroy() override;
    // Puts the video's newest picture on its renderer.
    void Update() override;

    void LaunchNotification(const CrossPromoLaunchPackage& launched) override;
    void CloseNotification();
    // Fades the shown notification out and closes it (the close buttons in the content).
    void HideNotification();
    void MuteSounds(const std::vector<engine::Ref<engine::AudioSource>>& exceptions);
    void UnmuteSounds();
    // In or out over 0.6 s of real time, activating the target for a fade in and deactivating
    // it after a fade out.
    void FadeNotification(bool active, engine::GameObject* target);
    void OpenURI(const std::string& url);

    // The local scale of the video renderer for a video of `videoSize` ("1280x720") shot in
    // `videoOrientation`, shown in a notification of `orientation`: the side across the shot
    // is scaled by (h / w) squared. The scale given back unchanged when nothing applies or the
    // size cannot be read.
    static engine::Vector3 VideoScale(engine::Vector3 scale, CrossPromoOrientation orientation,
                                      const std::string& videoOrientation,
                                      const std::string& videoSize);

private:
    void ShowVideoNotification();
    void ShowInterstitialNotification();
    void ShowApp(CrossPromoAppLines& target);
    void Listen(engine::Button* button, std::function<void()> action);
    void DropListeners(engine::Button* button);

    struct Added {
        engine::Ref<engine::Button> button;
        engine::UIEvent<>::ListenerId id;
    };
    std::vector<Added> addedListeners;
    // The video renderers' own scales, so showing again never scales twice.
    std::vector<std::pair<engine::Ref<engine::Image>, engine::Vector3>> rendererScales;
    std::uint64_t framesDrawn = 0;
};

}  // namespace game
