/*
 * Holds the promotion XML to its exact layout and fault texts, and the mirror to the paths it
 * accepts. Downloaded text goes through Normalise and the result through Read; the sample goes
 * from the manager to the data folder and back through Read. Both calls signal failure by their
 * result and leave the reason in the fault string.
 */
#include <gtest/gtest.h>

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/CrossPromoMirror.h"
#include "game/services/CrossPromoRecords.h"
#include "tests/game/GameTestKit.h"

namespace {

using game::CrossPromoXml;

// The input is a single line without spaces between elements, so all the indentation in the result
// is added by Normalise. The comparison is byte for byte, down to the final line end.
TEST(CrossPromoXml, ALocalCopyIsIndentedByTwoSpacesWithCrLfLines) {
    const std::string downloaded =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><CrossPromoFtpManager><appsLinks>"
        "<FtpAppLink><appBundleID>a.b</appBundleID><fullDirectory>http://h/x.xml"
        "</fullDirectory></FtpAppLink></appsLinks></CrossPromoFtpManager>";
    std::string fault;
    const auto copy = CrossPromoXml::Normalise(downloaded, "m.xml", fault);
    ASSERT_TRUE(copy) << fault;
    EXPECT_EQ(*copy,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<CrossPromoFtpManager>\r\n"
              "  <appsLinks>\r\n"
              "    <FtpAppLink>\r\n"
              "      <appBundleID>a.b</appBundleID>\r\n"
              "      <fullDirectory>http://h/x.xml</fullDirectory>\r\n"
              "    </FtpAppLink>\r\n"
              "  </appsLinks>\r\n"
              "</CrossPromoFtpManager>\r\n");
    game::CrossPromoFtpManager manager;
    // The indented copy must still read, with none of the added white space ending up in the
    // values.
    ASSERT_TRUE(CrossPromoXml::Read(*copy, "m.xml", manager, fault)) << fault;
    ASSERT_EQ(manager.appsLinks.size(), 1u);
    EXPECT_EQ(manager.appsLinks[0].fullDirectory, "http://h/x.xml");
}

TEST(CrossPromoXml, AFaultNamesTheFileTheElementAndTheValue) {
    struct Case {
        const char* xml;
        const char* fault;
    };
    // The value -2 is a good integer refused for its range, so its message differs from the one
    // for "three". Common number parsers accept "nan", which is why it has a case of its own.
    const Case cases[] = {
        {"<CrossPromoApp><showRate>three</showRate></CrossPromoApp>",
         "app.xml: CrossPromoApp.showRate: \"three\" is not an integer"},
        {"<CrossPromoApp><showRate>-2</showRate></CrossPromoApp>",
         "app.xml: CrossPromoApp.showRate: is below 0"},
        {"<CrossPromoApp><crossPromoType>banner</crossPromoType></CrossPromoApp>",
         "app.xml: CrossPromoApp.crossPromoType: \"banner\" is not one of its names"},
        {"<CrossPromoApp><closeDelay>nan</closeDelay></CrossPromoApp>",
         "app.xml: CrossPromoApp.closeDelay: \"nan\" is not a finite number"},
        {"<CrossPromoFtpManager/>",
         "app.xml: the root element is <CrossPromoFtpManager>, not "
         "<CrossPromoApp>"},
        {"<CrossPromoApp><name>", "app.xml: not well-formed XML"},
    };
    for (const Case& c : cases) {
        game::CrossPromoApp app;
        std::string fault;
        EXPECT_FALSE(CrossPromoXml::Read(c.xml, "app.xml", app, fault)) << c.xml;
        // Only the start of the fault is fixed; details may follow, as after the message for
        // malformed XML.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
}

TEST(CrossPromoXml, TheDeveloperSampleReadsBackWhole) {
    // Declared before the engine and so destroyed after it: the folder outlasts everything that
    // may use it.
    gametest::TempDataFolder data;
    engine::Engine engine;
    auto* manager = engine::GameObject::Create("Manager")->AddComponent<game::CrossPromoManager>();
    manager->SaveXML();
    const auto text = engine::Files::Read(engine::DataFolder::File("sample.xml"));
    ASSERT_TRUE(text);
    // Checks the bytes on disk, since Read alone would not show a lost indent or a bare line feed.
    EXPECT_NE(text->find("\r\n  <crossPromoType>video</crossPromoType>\r\n"), std::string::npos);
    game::CrossPromoApp app;
    std::string fault;
    ASSERT_TRUE(CrossPromoXml::Read(*text, "sample.xml", app, fault)) << fault;
    EXPECT_EQ(app.bundleID, "a.b.c");
    EXPECT_EQ(app.targetAppBundleID, "d.e.f");
    EXPECT_EQ(app.name, "Ledge Hopper 3");
    EXPECT_EQ(app.showRate, 3);
    EXPECT_EQ(app.crossPromoOrientation, game::CrossPromoOrientation::vertical);
    EXPECT_FLOAT_EQ(app.closeDelay, 5.5f);
    EXPECT_EQ(app.GetAttribute("video"), "AppVideos/LedgeHopper3.mp4");
    EXPECT_EQ(app.GetAttribute("screenSize"), "1280x720");
    // A missing attribute is told apart from an empty one: no value at all, not an empty string.
    EXPECT_EQ(app.GetAttribute("interstitial"), std::nullopt);
}

TEST(CrossPromoMirror, OnlyPathsInsideTheServersTreeAreAskedFor) {
    struct Case {
        const char* path;
        bool onServer;
    };
    // Climbing is refused wherever it stands: "AppIcons/../../x" goes down one folder and up two,
    // ending above the root. The form "%2e%2e" is two dots once a server decodes it, and
    // backslashes and a drive letter mean something to Windows paths.
    const Case cases[] = {
        {"AppIcons/ledge-hopper-3-noviolance.png", true},
        {"a.png", true},
        {"../x", false},
        {"AppIcons/../../x", false},
        {"/etc/passwd", false},
        {"http://elsewhere/x.png", false},
        {"a\\..\\x", false},
        {"%2e%2e/x", false},
        {"", false},
        {"a b.png", false},
        {"C:x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CrossPromoMirror::IsServerPath(c.path), c.onServer) << c.path;
}

}  // namespace
