/*
 * Fills and shows one of four notification layouts for a promoted app, and holds the scene's
 * sounds, apart from listed exceptions, at zero volume for a video one. A launch stores the
 * package first, then picks a layout by type and orientation, fades it in and rewires its buttons,
 * all from that stored package. Update then turns new video frames into sprites. Hiding stops the
 * player, fades the layout out and restores the volumes. Three lists carry state between launches:
 * muted sources with their volumes, listeners added by code, and the renderers' original scales.
 */
#include "game/ui/CrossPromoCanvas.h"

#include <algorithm>
#include <charconv>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/URIOpener.h"
#include "game/services/CrossPromoManager.h"
#include "game/ui/FadeSettings.h"

namespace game {
namespace {

// Reads "1280x720" as w = 1280 and h = 720. Each number must fill its side of the first 'x'
// completely, so "1280x720p", "1280 x 720" and "x720" fail, as do zero and negative sizes. On
// failure w and h may already have been written.
bool ReadSize(const std::string& text, int& w, int& h) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* end = text.data() + text.size();
    auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
    auto [hEnd, hError] = std::from_chars(text.data() + x + 1, end, h);
    return wError == std::errc() && hError == std::errc() && wEnd == text.data() + x &&
           hEnd == end && w > 0 && h > 0;
}

}  // namespace

// Lists the shared members for a derived layout. The casts retype each pointer as a member of
// Target, since &L::member alone has the base's type. The header only declares this template, so
// the definition must be visible to the two Describe functions that use it.
template <class Target>
void CrossPromoAppLines::Describe(engine::FieldBuilder<Target>& f) {
    using L = CrossPromoAppLines;
    using T = Target;
    f.Field("appIconImage", static_cast<engine::Ref<engine::Image> T::*>(&L::appIconImage))
        .Field("appNameText", static_cast<engine::Ref<engine::Text> T::*>(&L::appNameText))
        .Field("developerNameText",
               static_cast<engine::Ref<engine::Text> T::*>(&L::developerNameText))
        .Field("closeButton", static_cast<engine::Ref<engine::Button> T::*>(&L::closeButton))
        .Field("openButton", static_cast<engine::Ref<engine::Button> T::*>(&L::openButton))
        .Field("notificationRoot",
               static_cast<engine::Ref<engine::GameObject> T::*>(&L::notificationRoot));
}

void CrossPromoVideoTarget::Describe(engine::FieldBuilder<CrossPromoVideoTarget>& f) {
    CrossPromoAppLines::Describe(f);
    f.Field("videoPlayer", &CrossPromoVideoTarget::videoPlayer)
        .Field("videoRenderer", &CrossPromoVideoTarget::videoRenderer);
}

void CrossPromoInterstitialTarget::Describe(engine::FieldBuilder<CrossPromoInterstitialTarget>& f) {
    CrossPromoAppLines::Describe(f);
    f.Field("interstitialImage", &CrossPromoInterstitialTarget::interstitialImage);
}

void CrossPromoCanvas::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = CrossPromoCanvas;
    f.Field("horizontalVideoTarget", &C::horizontalVideoTarget)
        .Field("verticalVideoTarget", &C::verticalVideoTarget)
        .Field("horizontalInterstitialTarget", &C::horizontalInterstitialTarget)
        .Field("verticalInterstitialTarget", &C::verticalInterstitialTarget)
        .Field("muteExceptions", &C::muteExceptions)
        .Message("CloseNotification", &C::CloseNotification)
        .Message("HideNotification", &C::HideNotification);
}

void CrossPromoCanvas::Awake() {
    ICrossPromoCanvas::Register(this);
}

void CrossPromoCanvas::OnDestroy() {
    ICrossPromoCanvas::Unregister(this);
    // If the canvas goes while a video is still up, the sources that outlive it would otherwise
    // stay at zero volume.
    UnmuteSounds();
}

void CrossPromoCanvas::Update() {
    if (currentVideoTarget == nullptr) return;
    engine::VideoPlayer* player = currentVideoTarget->videoPlayer.Get();
    engine::Image* renderer = currentVideoTarget->videoRenderer.Get();
    if (player == nullptr || renderer == nullptr || !player->Frame()) return;
    // A new sprite is made only when the frame count has moved or none is set yet, so updates
    // between two video frames cost nothing more.
    if (player->FramesShown() == framesDrawn && renderer->sprite) return;
    framesDrawn = player->FramesShown();
    renderer->sprite = engine::Sprite::Create(player->Frame());
}

void CrossPromoCanvas::LaunchNotification(const CrossPromoLaunchPackage& launched) {
    package = launched;
    // Any orientation but vertical takes the horizontal layout, and any type but video is shown as
    // an interstitial.
    const bool vertical = launched.app.crossPromoOrientation == CrossPromoOrientation::vertical;
    if (launched.app.crossPromoType == CrossPromoType::video) {
        currentVideoTarget = vertical ? &verticalVideoTarget : &horizontalVideoTarget;
        ShowVideoNotification();
    } else {
        currentInterstitialTarget =
            vertical ? &verticalInterstitialTarget : &horizontalInterstitialTarget;
        ShowInterstitialNotification();
    }
}

// Common to both kinds. It dereferences package, so LaunchNotification has to store that first; an
// icon or text the layout lacks is skipped.
void CrossPromoCanvas::ShowApp(CrossPromoAppLines& target) {
    FadeNotification(true, target.notificationRoot.Get());
    if (engine::Image* icon = target.appIconImage.Get()) icon->sprite = package->appIcon;
    if (engine::Text* name = target.appNameText.Get()) name->text = package->app.name;
    if (engine::Text* developer = target.developerNameText.Get())
        developer->text = package->app.developer;
}

void CrossPromoCanvas::ShowVideoNotification() {
    CrossPromoVideoTarget& target = *currentVideoTarget;
    MuteSounds(muteExceptions);
    ShowApp(target);
    // The listeners keep their own copy of the reference and test it on the tap, when the player
    // may no longer exist.
    engine::Ref<engine::VideoPlayer> player = target.videoPlayer;
    const std::string store = CrossPromoManager::storeLinkPrefix + package->app.targetAppBundleID;
    // The previous launch's action goes first; otherwise one tap would open the earlier app's
    // store page as well.
    DropListeners(target.openButton.Get());
    Listen(target.openButton.Get(), [this, player, store] {
        if (player) player->Stop();
        OpenURI(store);
    });
    DropListeners(target.closeButton.Get());
    Listen(target.closeButton.Get(), [player] {
        if (player) player->Stop();
    });
    if (engine::VideoPlayer* p = player.Get()) {
        // With no "video" attribute, or when SetVideo returns false, nothing plays, but the rest
        // of the notification still shows.
        if (package->app.GetAttribute("video") && p->SetVideo(package->video)) p->Play();
    }
    framesDrawn = 0;
    if (engine::Image* renderer = target.videoRenderer.Get()) {
        // With the sprite empty, Update draws the first frame it gets even if the player's count
        // equals framesDrawn.
        renderer->sprite.reset();
        engine::Transform& transform = renderer->GetGameObject().GetTransform();
        // Finds the scale this renderer had at its first showing. Scaling the current value
        // instead would compound: a factor of 0.316 would be 0.1 by the second showing.
        auto kept = std::find_if(rendererScales.begin(), rendererScales.end(),
                                 [renderer](const auto& r) { return r.first.Get() == renderer; });
        if (kept == rendererScales.end()) {
            rendererScales.emplace_back(target.videoRenderer, transform.LocalScale());
            // Adding to the vector invalidates its iterators, so the new entry is looked up again.
            kept = std::prev(rendererScales.end());
        }
        const auto shot = package->app.GetAttribute("videoOrientation");
        const auto size = package->app.GetAttribute("videoSize");
        transform.SetLocalScale(
            shot && size
                ? VideoScale(kept->second, package->app.crossPromoOrientation, *shot, *size)
                : kept->second);
    }
}

void CrossPromoCanvas::ShowInterstitialNotification() {
    CrossPromoInterstitialTarget& target = *currentInterstitialTarget;
    ShowApp(target);
    const std::string store = CrossPromoManager::storeLinkPrefix + package->app.targetAppBundleID;
    DropListeners(target.openButton.Get());
    Listen(target.openButton.Get(), [this, store] { OpenURI(store); });
    DropListeners(target.closeButton.Get());
    // There is no player to stop here, so the added action is empty; hiding comes from the
    // content's own binding.
    Listen(target.closeButton.Get(), [] {});
    if (engine::Image* picture = target.interstitialImage.Get())
        picture->sprite = package->interstitialSprite;
}

// For "1280x720" h / w is 0.5625 and k about 0.316, so a horizontal shot in a vertical
// notification has its y scale multiplied by 0.316. Matching orientations, or any other word for
// the video's, leave the scale alone.
engine::Vector3 CrossPromoCanvas::VideoScale(engine::Vector3 scale,
                                             CrossPromoOrientation orientation,
                                             const std::string& videoOrientation,
                                             const std::string& videoSize) {
    int w = 0;
    int h = 0;
    if (!ReadSize(videoSize, w, h)) return scale;
    // Divided as floats: in integers 720 / 1280 would be 0 and flatten the picture.
    const float ratio = static_cast<float>(h) / static_cast<float>(w);
    const float k = ratio * ratio;
    if (orientation == CrossPromoOrientation::vertical && videoOrientation == "horizontal") {
        scale.y *= k;
    } else if (orientation == CrossPromoOrientation::horizontal && videoOrientation == "vertical") {
        scale.x *= k;
    }
    return scale;
}

// Keeps the id that AddListener returns, because DropListeners needs it to remove exactly this
// action later. A null button is ignored.
void CrossPromoCanvas::Listen(engine::Button* button, std::function<void()> action) {
    if (button == nullptr) return;
    addedListeners.push_back(
        {engine::Ref<engine::Button>(button), button->onClick.AddListener(std::move(action))});
}

void CrossPromoCanvas::DropListeners(engine::Button* button) {
    // Only what code added: the content's own bindings stay.
    std::erase_if(addedListeners, [button](const Added& added) {
        // For a null button this clears the records whose own reference gives null, with nothing
        // left to unsubscribe from.
        if (added.button.Get() != button) return false;
        if (button != nullptr) button->onClick.RemoveListener(added.id);
        return true;
    });
}

// Gives back the sounds only; the layout and the player stay as they are.
void CrossPromoCanvas::CloseNotification() {
    UnmuteSounds();
}

// The volumes return at once, while the fade still has its 0.6 s to run. Before any launch both
// targets are null and only the unmuting is left.
void CrossPromoCanvas::HideNotification() {
    if (currentVideoTarget != nullptr) {
        if (engine::VideoPlayer* player = currentVideoTarget->videoPlayer.Get()) player->Stop();
        FadeNotification(false, currentVideoTarget->notificationRoot.Get());
    }
    if (currentInterstitialTarget != nullptr)
        FadeNotification(false, currentInterstitialTarget->notificationRoot.Get());
    CloseNotification();
}

void CrossPromoCanvas::MuteSounds(const std::vector<engine::Ref<engine::AudioSource>>& exceptions) {
    // A second silencing first gives back the first, so the volumes kept are the real ones.
    UnmuteSounds();
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        const bool excepted = std::any_of(exceptions.begin(), exceptions.end(),
                                          [source](const auto& e) { return e.Get() == source; });
        if (excepted) continue;
        // The volume has to be recorded before the next line overwrites it.
        mutedAudioSources.emplace_back(engine::Ref<engine::AudioSource>(source), source->volume);
        source->volume = 0.0f;
    }
}

// Emptying the list makes a repeated call do nothing, so it cannot write old volumes over ones
// changed since. Sources destroyed in the meantime are skipped.
void CrossPromoCanvas::UnmuteSounds() {
    for (auto& [source, volume] : mutedAudioSources) {
        if (engine::AudioSource* s = source.Get()) s->volume = volume;
    }
    mutedAudioSources.clear();
}

void CrossPromoCanvas::FadeNotification(bool active, engine::GameObject* target) {
    // FadeAlpha would fall back to the window's own object for a null target, which here is the
    // whole canvas.
    if (target == nullptr) return;
    game::FadeAlpha(active, target, GetGameObject(), fadeSeconds, fadeSeconds, {},
                    /*asGroup=*/true);
}

void CrossPromoCanvas::OpenURI(const std::string& url) {
    URIOpener::OpenURI(url);
}

WRECKWAY_REGISTER_COMPONENT(CrossPromoCanvas)

}  // namespace game
