/*
 * Provides the promotion server's content and the fixture that the cross promotion tests run on.
 * The fixture's constructor sets the launch argument, catches opened addresses and publishes a
 * complete working promotion, so a test changes only what it is about. Place then loads the window
 * and fills the manager, canvas and initializer pointers, which are null until then, so it has to
 * come before Replicate. ServeManager and ServeApp replace the two XML files between passes, and
 * Mirror reads back what a pass kept.
 */
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/LaunchArguments.h"
#include "engine/io/Files.h"
#include "engine/platform/OpenUrl.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/CrossPromoMirror.h"
#include "game/services/GameInitializer.h"
#include "game/ui/CrossPromoCanvas.h"
#include "tests/engine/platform/TestHttpServer.h"
#include "tests/engine/video/TestVideo.h"
#include "tests/game/GameTestKit.h"

namespace promotest {

// Used both in the app file and in the manager file's link. The two have to agree, or the game's
// own entry would not lead to its app file.
constexpr const char* ourBundle = "com.ironfinch.stickmanwreckway";

// One promotion file as the server holds it.
struct ServedApp {
    std::string name = "Ledge Hopper 3";
    std::string type = "interstitial";
    std::string orientation = "horizontal";
    int showRate = 0;
    std::string icon = "AppIcons/icon.png";
    std::vector<std::pair<std::string, std::string>> attributes = {
        {"interstitial", "AppPictures/picture.png"}};

    // Field values go into the text as they stand, without escaping, so they must not contain
    // markup characters such as < or &. An empty attribute list still gives a well-formed file.
    std::string Xml() const {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CrossPromoApp>\n"
            "  <bundleID>" +
            std::string(ourBundle) +
            "</bundleID>\n"
            "  <targetAppBundleID>com.example.ledgehopper</targetAppBundleID>\n"
            "  <iconLocalPath>" +
            icon +
            "</iconLocalPath>\n"
            "  <name>" +
            name +
            "</name>\n  <developer>by IronfinchStudio</developer>\n"
            "  <description />\n  <showRate>" +
            std::to_string(showRate) +
            "</showRate>\n"
            "  <crossPromoType>" +
            type +
            "</crossPromoType>\n"
            "  <crossPromoOrientation>" +
            orientation +
            "</crossPromoOrientation>\n"
            "  <closeDelay>5.5</closeDelay>\n  <crossPromoAttributes>\n";
        for (const auto& [n, v] : attributes) {
            xml += "    <CrossPromoAttribute><name>" + n + "</name><value>" + v +
                   "</value></CrossPromoAttribute>\n";
        }
        return xml + "  </crossPromoAttributes>\n</CrossPromoApp>\n";
    }
};

// A PNG of one colour.
inline std::string Png(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A null rectangle fills the whole surface, and alpha 255 makes the picture opaque.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    const engine::testing::TempFolder folder;
    const std::string path = folder.File("p.png");
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return engine::Files::Read(path).value_or("");
}

// The game on stand-in scenes with the cross-promotion template placed, a promotion server of
// its own on 127.0.0.1 set as the launch setting, and the store links caught.
struct CrossPromoFixture : gametest::GameFixture {
    enginetest::TestHttpServer server;
    std::vector<std::string> opened;
    game::CrossPromoManager* manager = nullptr;
    game::CrossPromoCanvas* canvas = nullptr;
    game::GameInitializer* initializer = nullptr;

    CrossPromoFixture() {
        // These counts are static and would otherwise carry over from an earlier test in the same
        // process. A leftover showRateLeft could keep the first load from showing.
        game::CrossPromoManager::showRateLeft = 0;
        game::CrossPromoManager::notificationsLaunched = 0;
        engine::LaunchArguments::Set({"--promo-server", server.Base()});
        // Returning true reports the address as opened. The lambda holds this, so the destructor
        // has to remove it before the fixture is gone.
        engine::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ServeManager(server.Base() + "apps/wreckway.xml");
        server.Serve("AppIcons/icon.png", Png(96, 96, 250, 180, 20));
        server.Serve("AppPictures/picture.png", Png(640, 360, 40, 160, 90));
        server.Serve("AppVideos/clip.mp4", videotest::EncodeTestVideo(64, 36, 6, 10));
        ServeApp({});
    }
    ~CrossPromoFixture() override {
        engine::LaunchArguments::Set({});
        engine::SetUrlOpener(nullptr);
    }

    // Writes two links, with another app's first, so the game has to find its own by bundle ID and
    // cannot just take the first. The argument is the full address of the app file, which lets a
    // test point it at a slow, oversized or forbidden place.
    void ServeManager(const std::string& ourDirectory) {
        server.Serve("cross-promo-manager.xml",
                     "<?xml version=\"1.0\"?>\n<CrossPromoFtpManager><appsLinks>"
                     "<FtpAppLink><appBundleID>com.example.other</appBundleID>"
                     "<fullDirectory>" +
                         server.Base() +
                         "apps/other.xml</fullDirectory></FtpAppLink>"
                         "<FtpAppLink><appBundleID>" +
                         std::string(ourBundle) +
                         "</appBundleID>"
                         "<fullDirectory>" +
                         ourDirectory +
                         "</fullDirectory></FtpAppLink>"
                         "</appsLinks></CrossPromoFtpManager>\n");
    }
    void ServeApp(const ServedApp& app) { server.Serve("apps/wreckway.xml", app.Xml()); }

    // The window, its manager and the settings check from the game's content, in a scene of
    // their own; nothing starts by itself.
    void Place(int scene = 1) {
        // The ASSERT macros return from the function without a value, so this has to be void, and
        // the results go into members.
        EnterScene(scene);
        engine::GameObject* source = engine::Resources::LoadTemplate("UI/CrossPromo");
        ASSERT_NE(source, nullptr);
        engine::GameObject* placed = engine::Instantiate(*source);
        manager = placed->GetComponentInChildren<game::CrossPromoManager>();
        canvas = placed->GetComponentInChildren<game::CrossPromoCanvas>();
        initializer = placed->GetComponentInChildren<game::GameInitializer>();
        ASSERT_TRUE(manager && canvas && initializer);
        // Both switches go off before the first frame below, so neither the manager nor the
        // settings check begins on its own and a test decides when the first request is made.
        manager->automaticStart = false;
        initializer->checkAtStart = false;
        Frames(1);
    }

    // Frames until the condition holds; the downloads are real, so real time passes between
    // frames (the bound only keeps a broken client from hanging the test).
    template <class F>
    bool FramesUntil(F done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before a frame runs, so one that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // One replication, to its end; whether it launched a notification.
    bool Replicate() {
        const int before = game::CrossPromoManager::notificationsLaunched;
        manager->RunCrossPromo();
        EXPECT_TRUE(FramesUntil([this] { return !manager->IsReplicating(); }));
        return game::CrossPromoManager::notificationsLaunched > before;
    }

    static std::string Mirror(const char* file) {
        return game::CrossPromoMirror::Read(file).value_or("<none>");
    }
    // The names in the data folder and beside it.
    static std::set<std::string> Names(const std::filesystem::path& folder) {
        std::set<std::string> names;
        // Looks at direct entries only and does not go into subfolders, though a subfolder's own
        // name is included.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

}  // namespace promotest
