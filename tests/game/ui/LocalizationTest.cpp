/*
 * Checks the lookup of words and fonts by language, then the same lookup at work in the results
 * screen and level names of a Russian interface.
 */
#include <gtest/gtest.h>

#include "engine/platform/SystemLanguage.h"
#include "engine/render/Screenshot.h"
#include "game/ui/InGameTestKit.h"
#include "game/ui/Localization.h"
#include "tests/engine/platform/TempFolder.h"

using engine::SystemLanguage;
using game::Localization;

namespace {

// An unknown key and a language without a table both read as the error mark, while an empty key
// stays empty in either language, so a label without a key shows no error.
TEST(Localization, WordsComeFromTheLanguagesTableOrReadAsAnError) {
    struct Case {
        const char* key;
        SystemLanguage language;
        const char* word;
    };
    const Case cases[] = {{"Level3", SystemLanguage::russian, "Пирамида"},
                          {"Level3", SystemLanguage::english, "Pyramid"},
                          {"Level20", SystemLanguage::russian, "*[Error]*"},
                          {"Level3", SystemLanguage::german, "*[Error]*"},
                          {"", SystemLanguage::russian, ""},
                          {"", SystemLanguage::english, ""},
                          {"RaceFinished", SystemLanguage::russian, "Заезд завершен!"}};
    for (const Case& c : cases)
        EXPECT_EQ(Localization::GetWord(c.key, c.language), c.word) << c.key;
    // Asked directly, a table answers an unknown key with an empty string; the error mark comes
    // from the lookup by language.
    EXPECT_EQ(Localization::english().GetWord("Level99"), "");
    // Equal sizes catch a word added to one table and forgotten in the other.
    EXPECT_EQ(Localization::english().words.size(), Localization::russian().words.size());
}

TEST(Localization, TheFontsAreReadOnceAndFoundByTheLanguagesName) {
    engine::Engine engine;
    auto font = Localization::GetFont(SystemLanguage::russian);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), "Russian");
    // Address and count are noted after the first lookup, so a later one that rebuilt or extended
    // the collection would show.
    const auto* first = &Localization::fonts();
    const size_t count = Localization::fonts().size();
    EXPECT_EQ(Localization::GetFont(SystemLanguage::russian), font);
    EXPECT_EQ(&Localization::fonts(), first);
    EXPECT_EQ(Localization::fonts().size(), count);
    // A language without a font gives null, not another language's font.
    EXPECT_EQ(Localization::GetFont(SystemLanguage::japanese), nullptr);
}

struct RussianInterface : gametest::InGameFixture {
    // The base fixture is constructed before the override is set, so the Russian texts must come
    // from work done after that.
    RussianInterface() : InGameFixture(4) {
        engine::SetSystemLanguageOverride(SystemLanguage::russian);
    }
    // The override outlives the fixture unless cleared, and the following tests would run in
    // Russian.
    ~RussianInterface() override { engine::SetSystemLanguageOverride(std::nullopt); }
};

TEST_F(RussianInterface, TheResultsAndTheLevelNamesSpeakRussian) {
    game::RaceStats stats;
    stats.goal = game::LevelGoal{"Level0Goal", 200, "Reach 100m", game::GoalProgress::completed};
    canvas->ShowRaceStats(stats);
    canvas->GameEnd();
    EXPECT_EQ(canvas->raceFinishedText->text, "Заезд завершен!");
    EXPECT_EQ(canvas->airTimeStatText->text, "Время в воздухе:");
    EXPECT_EQ(canvas->fracturesStatText->text, "Переломы:");
    // The goal itself carries the English "Reach 100m"; the label must show the Russian text
    // instead.
    EXPECT_EQ(canvas->levelGoalText->text, "Долетите до 100м");
    ASSERT_NE(canvas->raceFinishedText->font, nullptr);
    EXPECT_EQ(canvas->raceFinishedText->font->Name(), "Russian");
    EXPECT_EQ(canvas->levelsButtons[3]->levelNameText->text, "Пирамида");
    ASSERT_NE(canvas->levelsButtons[3]->levelNameText->font, nullptr);
    EXPECT_EQ(canvas->levelsButtons[3]->levelNameText->font->Name(), "Russian");
    RunSeconds(0.5f);
    const engine::testing::TempFolder folder;
    // Only the success of the capture is checked, not the picture.
    EXPECT_TRUE(engine::CaptureScreenshot(engine, folder.File("ingame_results_ru.png")));
}

}  // namespace
