/*
 * Runs the cross promotion from download to notification against a local promotion server, and
 * checks what is shown, what stays in the data folder and what happens to the game's sound. A
 * typical test changes what the server holds, calls Place to put the window into a scene, then
 * Replicate to run one pass, and reads the canvas targets, the copied files or the log. A later
 * pass in the same test builds on the copies an earlier one left, so the order of steps matters.
 * The show count is static in CrossPromoManager, so it outlives a scene change within a test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "game/services/ServerSettings.h"
#include "tests/game/services/CrossPromoTestKit.h"

namespace {

using promotest::CrossPromoFixture;
using promotest::ServedApp;
using Mirror = game::CrossPromoMirror;

using CrossPromoTest = CrossPromoFixture;

// The first load shows because the fixture sets the show count to 0. A rate of 3 then means three
// silent loads between two notifications: 1 shows, 2 to 4 are skipped, 5 shows, 6 to 8 are skipped
// and 9 shows.
TEST_F(CrossPromoTest, WithAShowRateOfThreeLoadsOneFiveAndNineShowTheNotification) {
    ServedApp app;
    app.showRate = 3;
    ServeApp(app);
    Place();
    std::vector<int> shown;
    for (int load = 1; load <= 9; ++load) {
        if (Replicate()) shown.push_back(load);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 5, 9}));
}

TEST_F(CrossPromoTest, TheInterstitialShowsTheAppAndItsStorePage) {
    Place();
    ASSERT_TRUE(Replicate());
    const game::CrossPromoInterstitialTarget& target = canvas->horizontalInterstitialTarget;
    ASSERT_TRUE(target.notificationRoot->ActiveSelf());
    EXPECT_EQ(target.appNameText->text, "Ledge Hopper 3");
    EXPECT_EQ(target.developerNameText->text, "by IronfinchStudio");
    ASSERT_NE(target.interstitialImage->sprite, nullptr);
    // 640 is the width of the picture the fixture serves, while its icon is 96 wide, so a mix-up
    // of the two pictures would fail here.
    EXPECT_EQ(target.interstitialImage->sprite->texture->Width(), 640);
    ASSERT_NE(target.appIconImage->sprite, nullptr);
    EXPECT_EQ(target.appIconImage->sprite->pivot, engine::Vector2(1.0f, 0.0f));
    // Invoke runs the button's listeners at once. The address lands in opened through the
    // fixture's URL opener, and no browser starts.
    target.openButton->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id=com.example.ledgehopper"), std::string::npos) << opened[0];
    // The content's own binding fades the notification out again.
    RunSeconds(1.0f);
    EXPECT_FALSE(target.notificationRoot->ActiveSelf());
}

// One good pass fills the data folder, then the server is broken in a different way for each case.
// A pass still has to launch a notification, built from the copied app file. The malformed manager
// file must come before the cases that move the app address: those replace the copied manager
// file, and it would then no longer equal goodManager.
TEST_F(CrossPromoTest, ABadDownloadLeavesTheLastGoodCopyInUse) {
    Place();
    ASSERT_TRUE(Replicate());
    // The outer Mirror is the fixture's static function, while the one before the two colons is
    // the alias for CrossPromoMirror. Lookup before two colons ignores functions, so both names
    // can stand in one expression.
    const std::string goodManager = Mirror(Mirror::managerFile);
    const std::string goodApp = Mirror(Mirror::appFile);
    ASSERT_NE(goodApp.find("Ledge Hopper 3"), std::string::npos);
    // A short timeout and a cap of 1,048,576 bytes let the slow and the oversized case fail
    // quickly. They are set after the good pass, which runs under the manager's own values.
    manager->timeoutSeconds = 0.5f;
    manager->xmlCapBytes = 1 << 20;
    struct Case {
        const char* what;
        std::function<void()> breakServer;
        // True where the copied manager file must equal the good one. False where the manager file
        // itself is well formed but leads to a bad app address: it is accepted and copied, and
        // only the app file is refused.
        bool managerKept;
    };
    const std::string base = server.Base();
    const Case cases[] = {
        {"malformed manager file",
         [&] { server.Serve("cross-promo-manager.xml", "<CrossPromoFtpManager><appsLinks>"); },
         true},
        {"manager file gone (404)",
         [&] { std::filesystem::remove(server.root.File("cross-promo-manager.xml")); }, true},
        {"malformed app file", [&] { server.Serve("apps/wreckway.xml", "<CrossPromoApp><name>"); },
         true},
        {"app file of the wrong record",
         [&] { server.Serve("apps/wreckway.xml", "<CrossPromoFtpManager/>"); }, true},
        {"app file that times out", [&] { ServeManager(base + "slow/app.xml"); }, false},
        {"app file past the cap", [&] { ServeManager(base + "huge"); }, false},
        {"app file at a file address", [&] { ServeManager("file:///etc/passwd"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakServer();
        // Emptied first, so the name found afterwards was written by this pass and is not left
        // over from the one before.
        canvas->horizontalInterstitialTarget.appNameText->text.clear();
        EXPECT_TRUE(Replicate());
        if (c.managerKept) {
            EXPECT_EQ(Mirror(Mirror::managerFile), goodManager);
        }
        EXPECT_EQ(Mirror(Mirror::appFile), goodApp);
        EXPECT_EQ(canvas->horizontalInterstitialTarget.appNameText->text, "Ledge Hopper 3");
        // Puts the server right again, so that the next case fails for its own reason only. No
        // pass runs here, so the copies stay as the case left them.
        ServeManager(base + "apps/wreckway.xml");
        ServeApp({});
    }
}

TEST_F(CrossPromoTest, NoFileNameFromARecordReachesOutsideTheDataFolder) {
    // The data folder inside a folder of its own, so that anything written beside it shows.
    const engine::testing::TempFolder outer;
    const std::filesystem::path data = outer.File("data");
    engine::DataFolder::Set(data.string());
    Place();
    ASSERT_TRUE(Replicate());
    const std::string goodIcon = Mirror(Mirror::iconFile);
    ServedApp app;
    app.icon = "../x";
    app.attributes = {{"interstitial", "/etc/passwd"}};
    ServeApp(app);
    // Puts a real picture on the server under the name x, so a missing file is not what keeps the
    // old icon. Its 8 by 8 black image also differs from the good icon, so a replaced copy would
    // show in the comparison.
    server.Serve("x", promotest::Png(8, 8, 0, 0, 0));
    // The paths are refused: the pictures from the last good download show.
    EXPECT_TRUE(Replicate());
    EXPECT_EQ(Mirror(Mirror::iconFile), goodIcon);
    EXPECT_EQ(Names(outer.path), std::set<std::string>{"data"});
    const std::set<std::string> allowed = {Mirror::managerFile, Mirror::appFile, Mirror::iconFile,
                                           Mirror::interstitialFile, "prefs.json"};
    // Names that merely start with prefs.json pass too, since rfind with position 0 is a
    // starts-with test.
    for (const std::string& name : Names(data))
        EXPECT_TRUE(allowed.count(name) || name.rfind("prefs.json", 0) == 0) << name;
    // A link in a copy's place is neither read through nor written through.
    const engine::testing::TempFolder outside;
    const std::string target = outside.File("secret.xml");
    std::ofstream(target) << "<CrossPromoApp><name>Outside</name></CrossPromoApp>";
    std::filesystem::remove(data / Mirror::appFile);
    std::filesystem::create_symlink(target, data / Mirror::appFile);
    EXPECT_EQ(Mirror(Mirror::appFile), "<none>");
    ServeApp({});
    EXPECT_TRUE(Replicate());
    EXPECT_FALSE(std::filesystem::is_symlink(data / Mirror::appFile));
    EXPECT_EQ(engine::Files::Read(target).value_or(""),
              "<CrossPromoApp><name>Outside</name></CrossPromoApp>");
}

TEST_F(CrossPromoTest, AfterARunWithTheServerARunWithoutItShowsTheCopiedVideoNotification) {
    ServedApp app;
    app.type = "video";
    app.orientation = "vertical";
    app.attributes = {{"video", "AppVideos/clip.mp4"},
                      {"videoOrientation", "horizontal"},
                      {"videoSize", "1280x720"}};
    ServeApp(app);
    Place();
    ASSERT_TRUE(Replicate());
    server.Stop();
    // A new launch: the process's show count starts again.
    game::CrossPromoManager::showRateLeft = 0;
    game::CrossPromoManager::currentCrossPromoApp.reset();
    // Entering another scene places a new window and points manager and canvas at it, so the
    // notification below cannot be the one from the first run.
    Place(2);
    engine::LogCapture log;
    ASSERT_TRUE(Replicate());
    EXPECT_TRUE(log.Contains("Error!"));
    EXPECT_TRUE(log.Contains("App cross promo loading error!"));
    const game::CrossPromoVideoTarget& target = canvas->verticalVideoTarget;
    ASSERT_TRUE(target.notificationRoot->ActiveSelf());
    EXPECT_EQ(target.appNameText->text, "Ledge Hopper 3");
    ASSERT_NE(target.appIconImage->sprite, nullptr);
    RunSeconds(0.5f);
    ASSERT_TRUE(target.videoPlayer->IsPlaying());
    EXPECT_GE(target.videoPlayer->FramesShown(), 4u);
    ASSERT_NE(target.videoRenderer->sprite, nullptr);
    // 64 is the width of the served clip. The videoSize attribute says 1280x720, but it does not
    // decide the size of the texture.
    EXPECT_EQ(target.videoRenderer->sprite->texture->Width(), 64);
    // The open button stops the video and leads to the store page.
    target.openButton->onClick.Invoke();
    EXPECT_FALSE(target.videoPlayer->IsPlaying());
    EXPECT_EQ(opened.size(), 1u);
}

// The factor is height over width, squared, applied to y in a vertical notification and to x in a
// horizontal one. With 1280x720 that is 0.5625 squared, about 0.316; with 720x1280 it is about
// 3.16. A shot that matches the notification's direction keeps its scale, and so does a size with
// a zero width, a missing height or no numbers.
TEST(CrossPromoVideoScale, TheSideAcrossTheShotIsScaledByTheSizeRatioSquared) {
    using O = game::CrossPromoOrientation;
    const float k = (720.0f / 1280.0f) * (720.0f / 1280.0f);
    const float k2 = (1280.0f / 720.0f) * (1280.0f / 720.0f);
    struct Case {
        O notification;
        const char* shot;
        const char* size;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {O::vertical, "horizontal", "1280x720", {1.0f, k, 1.0f}},
        {O::horizontal, "vertical", "720x1280", {k2, 1.0f, 1.0f}},
        {O::horizontal, "horizontal", "1280x720", {1.0f, 1.0f, 1.0f}},
        {O::vertical, "vertical", "720x1280", {1.0f, 1.0f, 1.0f}},
        {O::vertical, "horizontal", "0x720", {1.0f, 1.0f, 1.0f}},
        {O::vertical, "horizontal", "1280", {1.0f, 1.0f, 1.0f}},
        {O::vertical, "horizontal", "wide x tall", {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const engine::Vector3 s =
            game::CrossPromoCanvas::VideoScale({1.0f, 1.0f, 1.0f}, c.notification, c.shot, c.size);
        EXPECT_NEAR(s.x, c.expected.x, 1e-6f) << c.shot << " " << c.size;
        EXPECT_NEAR(s.y, c.expected.y, 1e-6f) << c.shot << " " << c.size;
    }
}

// The scale has to be worked out from the original size, not from the current one. Two launches
// must give 0.31640625 of the starting height, which is (720/1280) squared; scaling the scaled
// value again would give about 0.1.
TEST_F(CrossPromoTest, ShowingTheVideoAgainNeverScalesItTwice) {
    Place();
    game::CrossPromoLaunchPackage package;
    package.app.crossPromoType = game::CrossPromoType::video;
    package.app.crossPromoOrientation = game::CrossPromoOrientation::vertical;
    package.app.crossPromoAttributes = {{"videoOrientation", "horizontal"},
                                        {"videoSize", "1280x720"}};
    engine::Transform& renderer =
        canvas->verticalVideoTarget.videoRenderer->GetGameObject().GetTransform();
    const float before = renderer.LocalScale().y;
    canvas->LaunchNotification(package);
    canvas->LaunchNotification(package);
    EXPECT_NEAR(renderer.LocalScale().y, before * 0.31640625f, 1e-6f);
}

// The second MuteSounds finds the volumes already at 0. If it saved them again, 0.7 and 0.3 would
// be lost and the restore would give back silence.
TEST_F(CrossPromoTest, SilencingTwiceKeepsTheRealVolumesAndOneRestoreGivesThemBack) {
    Place();
    auto source = [](const char* name, float volume) {
        auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        s->volume = volume;
        return s;
    };
    engine::AudioSource* music = source("Music", 0.7f);
    engine::AudioSource* engineSound = source("Engine", 0.3f);
    engine::AudioSource* excepted = source("Excepted", 0.5f);
    const std::vector<engine::Ref<engine::AudioSource>> exceptions = {excepted};
    canvas->MuteSounds(exceptions);
    canvas->MuteSounds(exceptions);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(engineSound->volume, 0.0f);
    EXPECT_EQ(excepted->volume, 0.5f);
    canvas->UnmuteSounds();
    EXPECT_EQ(music->volume, 0.7f);
    EXPECT_EQ(engineSound->volume, 0.3f);
    EXPECT_TRUE(canvas->mutedAudioSources.empty());
}

// Only a boolean true in lockApp locks. False, a string, broken JSON and a missing file leave the
// game running. The locking case has to stay last, because it leaves the source muted at volume 0
// and the other cases expect 0.8.
TEST_F(CrossPromoTest, TheLockMutesTheSourcesThatExistAndStartsTheCrossPromotion) {
    Place();
    auto* before = engine::GameObject::Create("Before")->AddComponent<engine::AudioSource>();
    before->volume = 0.8f;
    struct Case {
        const char* settings;  // null: no file on the server
        bool locks;
    };
    const Case cases[] = {
        {R"({"lockApp": false, "lockURL": "https://example.org"})", false},
        {R"({"lockApp": "yes"})", false},
        {"{not json", false},
        {nullptr, false},
        {R"({"lockApp": true, "faceBookLink": "https://example.org/f"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "404");
        const std::filesystem::path file =
            server.root.File("StickmanWreckway/stickman-wreckway.json");
        std::filesystem::remove(file);
        if (c.settings) server.Serve("StickmanWreckway/stickman-wreckway.json", c.settings);
        // Switched off before each check, so an active object afterwards means that the lock
        // switched it on.
        manager->GetGameObject().SetActive(false);
        engine::LogCapture log;
        initializer->LoadFromFile(game::ServerSettings::RemoteSettingsAddress());
        // The check logs its outcome as True or False. The capture is new in each round, so a word
        // from an earlier case cannot end the wait.
        ASSERT_TRUE(FramesUntil([&] { return log.Contains("True") || log.Contains("False"); }));
        EXPECT_EQ(before->mute, c.locks);
        EXPECT_EQ(before->volume, c.locks ? 0.0f : 0.8f);
        EXPECT_EQ(manager->GetGameObject().ActiveSelf(), c.locks);
    }
    ASSERT_TRUE(FramesUntil([this] { return !manager->IsReplicating(); }));
    EXPECT_EQ(game::CrossPromoManager::notificationsLaunched, 1);
    // A sound made after the lock plays at its own volume.
    auto* after = engine::GameObject::Create("After")->AddComponent<engine::AudioSource>();
    after->volume = 0.6f;
    Frames(1);
    EXPECT_FALSE(after->mute);
    EXPECT_EQ(after->volume, 0.6f);
}

TEST_F(CrossPromoTest, WithoutAServerSettingNothingIsAsked) {
    // Takes away the address that the fixture's constructor set, before the window is placed and
    // before anything can ask for it.
    engine::LaunchArguments::Set({});
    Place();
    engine::LogCapture log;
    manager->RunCrossPromo();
    Frames(5);
    EXPECT_FALSE(manager->IsReplicating());
    EXPECT_EQ(game::ServerSettings::RemoteSettingsAddress(), "");
    EXPECT_EQ(log.Count("Download"), 0);
}

}  // namespace
