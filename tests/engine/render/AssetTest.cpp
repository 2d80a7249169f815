/*
 * Loads sprites, fonts and a small scene, and checks both what good content yields and how bad
 * content is reported. Most expectations compare a loaded object with numbers set in its content,
 * while the failure cases write their own files into a temporary folder and count the log entries
 * that loading them leaves. Sprites and fonts are loaded here without an engine; one is built just
 * for the scene at the end, whose fault is read back as text instead of from the log.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

TEST(RenderAssets, SvgSpriteReadsItsSettingsAndScalesWithTheRaster) {
    auto panel = Resources::Load<Sprite>("Sprites/Test/Panel");
    ASSERT_TRUE(panel);
    // Rasterised at twice its size: pixels, border and pixels per unit double together.
    EXPECT_EQ(panel->texture->Width(), 192);
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 200.0f);
    EXPECT_FLOAT_EQ(panel->border.x, 64.0f);
    // Size is pixels over pixels per unit, 192 / 200 = 0.96, so the doubled raster leaves the size
    // in world units unchanged.
    EXPECT_FLOAT_EQ(panel->Size().x, 0.96f);
    EXPECT_EQ(panel->name, "Panel");

    auto arrow = Resources::Load<Sprite>("Sprites/Test/Arrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->pivot, Vector2(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(arrow->Size().x, 1.2f);
    EXPECT_FALSE(arrow->HasBorder());
}

TEST(RenderAssets, MissingOrBrokenImagesAreLoggedAndGiveNothing) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Test/NoSuchSprite"));
    // The name is written out in full because `using namespace engine` makes a bare `testing`
    // ambiguous between gtest's namespace and the engine's.
    const engine::testing::TempFolder folder;
    const std::string broken = folder.File("broken.png");
    ASSERT_TRUE(Files::WriteAtomic(broken, "not a png"));
    EXPECT_FALSE(Sprite::Load(broken));
    // The two failed loads together may log just one error, and the last entry must be the one
    // about the undecodable file.
    ASSERT_EQ(log.CountLevel(LogLevel::error), 1);
    EXPECT_NE(log.Entries().back().text.find(".png\" couldn't be decoded"), std::string::npos);
}

TEST(RenderAssets, FontsFolderHoldsTheRussianFontWithCyrillicGlyphs) {
    std::vector<std::string> names;
    for (auto& font : Resources::LoadAll<Font>("Fonts"))
        names.push_back(font->Name());
    EXPECT_NE(std::find(names.begin(), names.end(), "Russian"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Default"), names.end());

    auto russian = Resources::Load<Font>("Fonts/Russian");
    ASSERT_TRUE(russian);
    EXPECT_GT(russian->MeasureWidth("Уровень", 32), 60.0f);
    auto line = russian->LineTexture("Уровень", 32);
    ASSERT_TRUE(line);
    EXPECT_EQ(line, russian->LineTexture("Уровень", 32)) << "lines are cached";
}

TEST(RenderAssets, TextLayoutWrapsBetweenWordsAndAligns) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const float word = font->MeasureWidth("wreck", 20);
    // A width of 2.2 words has room for two words and the space between them but not for a third,
    // so the third wraps. The line break then starts the last line whatever room is left.
    TextLayout layout = TextLayout::Make(*font, "wreck wreck wreck\nway", 20, word * 2.2f, true);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "wreck wreck");
    EXPECT_EQ(layout.lines[1].text, "wreck");
    EXPECT_EQ(layout.lines[2].text, "way");
    layout.Align(TextAnchor::lower_right, {300, 200});
    // Lines are aligned one by one: even the short second line ends at the box's right edge, 300.
    // Offsets grow downwards, so the last line's offset plus its height meets the bottom, 200.
    EXPECT_NEAR(layout.lines[1].offset.x + layout.lines[1].width, 300.0f, 0.01f);
    EXPECT_NEAR(layout.lines[2].offset.y + font->LineHeight(20), 200.0f, 0.01f);
}

TEST(RenderAssets, BadSpriteSettingsFallBackToDefaultsAndMissingSpritesNameTheField) {
    const engine::testing::TempFolder folder;
    const std::string& dir = folder.path;
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#ef233c"/></svg>)";
    ASSERT_TRUE(Files::WriteAtomic(dir + "/Odd.svg", svg));
    // Each of the three settings is wrong in its own way: a word in place of a number, a negative
    // scale, and a number where a border is expected. Each must cost its own error and fall back
    // alone, without losing the sprite.
    ASSERT_TRUE(Files::WriteAtomic(dir + "/Odd.sprite.json",
                                   R"({"pivot": [0, "low"], "pixelsPerUnit": -3, "border": 5})"));
    {
        LogCapture log;
        auto sprite = Sprite::Load(dir + "/Odd.svg");
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
        EXPECT_FALSE(sprite->HasBorder());
        EXPECT_EQ(log.CountLevel(LogLevel::error), 3) << "pivot, pixelsPerUnit and border";
    }
    // Settings that don't parse at all give one error for the whole file, not one for each
    // setting. The sprite is loaded again from the same path, so this load has to read the
    // rewritten file.
    ASSERT_TRUE(Files::WriteAtomic(dir + "/Odd.sprite.json", "{not json"));
    {
        LogCapture log;
        EXPECT_TRUE(Sprite::Load(dir + "/Odd.svg"));
        EXPECT_EQ(log.CountLevel(LogLevel::error), 1);
    }

    Engine engine;
    std::vector<GameObject*> roots;
    EXPECT_FALSE(SceneLoader::BuildFromJson(Json::parse(R"({"objects": [{"name": "Crate",
        "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Test/NoSuchCrate"}]}]})"),
                                            "crates.json", roots));
    // The fault has to lead an author to the spot, so it names the file, the object, the field and
    // the path that wasn't found.
    const std::string& fault = SceneLoader::LastFault();
    EXPECT_NE(fault.find("crates.json"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Crate"), std::string::npos) << fault;
    EXPECT_NE(fault.find("sprite"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Sprites/Test/NoSuchCrate"), std::string::npos) << fault;
}
