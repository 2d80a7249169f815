/*
 * Downloads a promotion in stages and hands it to the canvas as one package. RunCrossPromo starts
 * a routine that fetches the manager file, picks the link for this bundleID, fetches that app's
 * file and, when its turn has come, starts a second routine for the icon and the interstitial or
 * video. Downloads go through Fetch, which checks them, keeps a local mirror and falls back on it.
 * Both XML files are read back from the mirror instead of being passed along in memory, so each
 * must be fetched before it is loaded.
 */
#include "game/services/CrossPromoManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "game/services/CrossPromoMirror.h"
#include "game/services/ICrossPromoCanvas.h"
#include "game/services/ServerSettings.h"

namespace game {

void CrossPromoManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = CrossPromoManager;
    f.Field("automaticStart", &C::automaticStart)
        .Field("bundleID", &C::bundleID)
        .Field("timeoutSeconds", &C::timeoutSeconds)
        .Field("xmlCapBytes", &C::xmlCapBytes)
        .Field("pictureCapBytes", &C::pictureCapBytes)
        .Field("videoCapBytes", &C::videoCapBytes)
        .Message("RunCrossPromo", &C::RunCrossPromo)
        .Message("SaveXML", &C::SaveXML);
}

void CrossPromoManager::Start() {
    if (automaticStart) RunCrossPromo();
}

void CrossPromoManager::RunCrossPromo() {
    // The default build names no server and so asks nothing of the network.
    server = ServerSettings::PromotionServer();
    if (server.empty()) return;
    // A second start while one runs (the lock activating a manager that starts by itself) leaves
    // the running one to finish.
    if (replication.IsRunning()) return;
    // The handle feeds the IsRunning test above. It covers the XML stages only: the pictures load
    // in a routine of their own.
    replication = StartRoutine(ReplicateCrossPromoPackage());
}

// Leaves in *into the checked download, else the mirror's copy, else nothing. The routine suspends
// while the request runs, so into must outlive it: the callers pass a local of their own and await
// the end.
engine::Routine CrossPromoManager::Fetch(std::string url, const char* mirror, std::size_t cap,
                                         Check check, const char* failure,
                                         std::optional<std::string>* into) {
    *into = std::nullopt;
    engine::WebRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = cap;
    auto request = engine::Web::Get(url, options);
    co_await engine::Web::Wait(request);
    if (request->Succeeded()) {
        std::string fault;
        std::optional<std::string> good = check(request->Body(), url, fault);
        if (good) {
            // Written only once the check has passed, so a damaged download never replaces the
            // copy kept before. What is stored is the check's result, which for XML is the
            // normalised text and not the body received.
            CrossPromoMirror::Write(mirror, *good);
            *into = std::move(good);
            co_return;
        }
        engine::Log::Warning(fault);
    }
    // A failed request and a refused body both end up here; only the refused body has logged a
    // fault first.
    engine::Log::Info(failure);
    *into = CrossPromoMirror::Read(mirror);
    if (*into) engine::Log::Infof("The local copy {} stays in use", mirror);
}

// Parses the normalised text into a Record only to prove that it can be read, then drops the
// Record and returns the text. Text that normalises but does not parse is refused too.
template <class Record>
std::optional<std::string> CrossPromoManager::XmlFile(const std::string& text,
                                                      const std::string& file, std::string& fault) {
    Record record;
    auto copy = CrossPromoXml::Normalise(text, file, fault);
    if (copy && !CrossPromoXml::Read(*copy, file, record, fault)) copy.reset();
    return copy;
}

std::optional<std::string> CrossPromoManager::Picture(const std::string& bytes,
                                                      const std::string& file, std::string& fault) {
    // The decoded texture is only a test. The encoded bytes are returned for the mirror, and
    // FetchedSprite decodes them again.
    if (engine::Texture::Decode(bytes, file)) return bytes;
    fault = file + ": not a picture";
    return std::nullopt;
}

std::optional<std::string> CrossPromoManager::Video(const std::string& bytes,
                                                    const std::string& file, std::string& fault) {
    engine::VideoDecoder decoder;
    if (decoder.Open(bytes, fault)) return bytes;
    fault = file + ": " + fault;
    return std::nullopt;
}

engine::Routine CrossPromoManager::ReplicateCrossPromoPackage() {
    std::optional<std::string> file;
    const std::string managerUrl = server + managerFileName;
    co_await Fetch(managerUrl, CrossPromoMirror::managerFile, static_cast<std::size_t>(xmlCapBytes),
                   &XmlFile<CrossPromoFtpManager>, "Error!", &file);
    // Empty only when neither the download nor the mirror gave anything, so a run without a
    // network can go on with an earlier run's file.
    if (!file) co_return;
    engine::Log::Info("Cross-promo manager replication completed!");
    if (!LoadCrossPromoPackage()) co_return;

    // The link is set here, because LoadCrossPromoPackage returns true only after storing one.
    const std::string appUrl = currentAppFtpLink->fullDirectory;
    co_await Fetch(appUrl, CrossPromoMirror::appFile, static_cast<std::size_t>(xmlCapBytes),
                   &XmlFile<CrossPromoApp>, "App cross promo loading error!", &file);
    if (!file) co_return;
    engine::Log::Info("Cross-promo app replication completed!");
    LoadCrossPromoAppPackage();
    if (!currentCrossPromoApp) co_return;
    // With a showRate of 3, the run that shows the promotion sets the count to 3, the next three
    // runs lower it to 2, 1 and 0 and stop here, and the one after shows it again.
    if (showRateLeft != 0) {
        --showRateLeft;
        co_return;
    }
    showRateLeft = currentCrossPromoApp->showRate;
    // An earlier run's pictures may still be loading, and two such routines would write the same
    // sprites and video.
    StopRoutine(pictureLoading);
    pictureLoading = StartRoutine(LoadAppIcon());
}

bool CrossPromoManager::LoadCrossPromoPackage() {
    // Cleared first, so that a failed read or a missing link leaves nothing from an earlier run.
    currentCrossPromoFtpManager.reset();
    currentAppFtpLink.reset();
    const auto text = CrossPromoMirror::Read(CrossPromoMirror::managerFile);
    CrossPromoFtpManager manager;
    std::string fault;
    if (!text || !CrossPromoXml::Read(*text, CrossPromoMirror::managerFile, manager, fault)) {
        // The fault stays empty when the mirror had no text, since Read was then never called.
        if (!fault.empty()) engine::Log::Warning(fault);
        return false;
    }
    currentCrossPromoFtpManager = manager;
    // The first link with this bundleID wins. Without a match the manager record is kept, but the
    // run ends.
    for (const FtpAppLink& link : manager.appsLinks) {
        if (link.appBundleID == bundleID) {
            currentAppFtpLink = link;
            return true;
        }
    }
    return false;
}

void CrossPromoManager::LoadCrossPromoAppPackage() {
    currentCrossPromoApp.reset();
    const auto text = CrossPromoMirror::Read(CrossPromoMirror::appFile);
    CrossPromoApp app;
    std::string fault;
    if (text && CrossPromoXml::Read(*text, CrossPromoMirror::appFile, app, fault)) {
        currentCrossPromoApp = std::move(app);
    } else if (!fault.empty()) {
        engine::Log::Warning(fault);
    }
}

std::shared_ptr<engine::Sprite> CrossPromoManager::FetchedSprite(
    const std::optional<std::string>& bytes, const char* file, engine::Vector2 pivot) {
    // Null for missing bytes and for bytes that do not decode; a copy from the mirror has not been
    // through Picture in this run.
    if (!bytes) return nullptr;
    std::shared_ptr<engine::Texture> texture = engine::Texture::Decode(*bytes, file);
    return texture ? engine::Sprite::Create(texture, pivot) : nullptr;
}

engine::Routine CrossPromoManager::LoadAppIcon() {
    // A copy, because a later run may reset or replace the current app while this routine waits
    // for a download.
    const CrossPromoApp app = *currentCrossPromoApp;
    // A path from the promotion file only ever names a file on the promotion server.
    auto onServer = [this](const std::string& path) {
        if (CrossPromoMirror::IsServerPath(path)) return server + path;
        engine::Log::Warningf("The promotion file's path \"{}\" is not one on the server", path);
        // The refused path is never joined to the server's address, and Fetch is still called with
        // this placeholder.
        return std::string("invalid:");
    };
    std::optional<std::string> bytes;
    const std::string iconUrl = onServer(app.iconLocalPath);
    co_await Fetch(iconUrl, CrossPromoMirror::iconFile, static_cast<std::size_t>(pictureCapBytes),
                   &Picture, "Failed load image!", &bytes);
    targetAppIconSprite = FetchedSprite(bytes, CrossPromoMirror::iconFile, {1.0f, 0.0f});
    if (!targetAppIconSprite) co_return;
    // Emptied before the new media load, so the package cannot carry an earlier promotion's
    // interstitial or video.
    targetAppInterstitialSprite.reset();
    video.clear();
    if (app.crossPromoType == CrossPromoType::interstitial) {
        const auto path = app.GetAttribute("interstitial");
        if (path) {
            const std::string pictureUrl = onServer(*path);
            co_await Fetch(pictureUrl, CrossPromoMirror::interstitialFile,
                           static_cast<std::size_t>(pictureCapBytes), &Picture,
                           "Failed load interstitial!", &bytes);
            targetAppInterstitialSprite =
                FetchedSprite(bytes, CrossPromoMirror::interstitialFile, {0.5f, 0.5f});
            if (!targetAppInterstitialSprite) co_return;
        }
    } else if (const auto path = app.GetAttribute("video")) {
        // The video comes down before the notification shows, through the same web layer and
        // into a local copy, so that it too plays offline.
        const std::string videoUrl = onServer(*path);
        co_await Fetch(videoUrl, CrossPromoMirror::videoFile,
                       static_cast<std::size_t>(videoCapBytes), &Video, "Failed load video!",
                       &bytes);
        // Unlike a picture that fails, a missing video does not stop the notification. Fetch
        // empties bytes first, so the icon's data cannot be taken for a video.
        if (bytes) video = std::move(*bytes);
    }
    LaunchNotification();
}

void CrossPromoManager::LaunchNotification() {
    // The app may have been reset by a later run while the pictures were loading.
    if (!currentCrossPromoApp) return;
    CrossPromoLaunchPackage package{*currentCrossPromoApp, targetAppIconSprite,
                                    targetAppInterstitialSprite, video};
    // Counted even when there is no canvas to show the notification.
    ++notificationsLaunched;
    if (ICrossPromoCanvas* canvas = ICrossPromoCanvas::Get()) canvas->LaunchNotification(package);
}

// Writes a made-up app record to sample.xml in the data folder, creating the folder first; the
// mirror and the current promotion are left alone.
void CrossPromoManager::SaveXML() {
    CrossPromoApp app;
    app.bundleID = "a.b.c";
    app.targetAppBundleID = "d.e.f";
    app.iconLocalPath = "AppIcons/ledge-hopper-3-noviolance.png";
    app.name = "Ledge Hopper 3";
    app.developer = "by IronfinchStudio";
    app.showRate = 3;
    app.crossPromoType = CrossPromoType::video;
    app.crossPromoOrientation = CrossPromoOrientation::vertical;
    app.closeDelay = 5.5f;
    app.crossPromoAttributes = {{"video", "AppVideos/LedgeHopper3.mp4"},
                                {"screenSize", "1280x720"}};
    engine::Files::CreateDirectories(engine::DataFolder::Path());
    engine::Files::WriteAtomic(engine::DataFolder::File("sample.xml"), CrossPromoXml::Write(app));
}

WRECKWAY_REGISTER_COMPONENT(CrossPromoManager)

}  // namespace game
