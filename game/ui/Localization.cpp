/*
 * Serves interface words and fonts by language. One three-column table is the source for two maps,
 * each built on first use and then kept for the rest of the run; Localization::GetWord picks the
 * map, while GetFont loads the font list once and searches it by name. SetRussianText joins the
 * two for a text object.
 */
#include "game/ui/Localization.h"

#include <tuple>

#include "engine/content/Resources.h"

namespace game {
namespace {

// Shown in place of a word that can't be found, so a missing key is visible on screen.
constexpr const char* errorWord = "*[Error]*";

// key, English, Russian
const std::vector<std::tuple<std::string, std::string, std::string>>& Table() {
    // A new word needs one row with both translations; Make then puts it in both maps.
    static const std::vector<std::tuple<std::string, std::string, std::string>> table = {
        {"Level0", "First blood", "Первая кровь"},
        {"Level1", "Boxes", "Коробки"},
        {"Level2", "Basketball", "Баскетбол"},
        {"Level3", "Pyramid", "Пирамида"},
        {"Level4", "Stickman wall", "Стена из стиков"},
        {"Level5", "Football", "Футбол"},
        {"Level6", "Kamikaze", "Камикадзе"},
        {"Level7", "Darts", "Дартс"},
        {"Level8", "Rings", "Кольца"},
        {"Level9", "Puppets", "Марионетки"},
        {"Level10", "Burning Rings", "Горящие кольца"},
        {"Level11", "Burn!", "Поджигай!"},
        {"Level12", "Slam dunk", "Slam dunk"},
        {"Level13", "Bowling", "Боулинг"},
        {"Level14", "Yacht", "Яхта"},
        {"Level15", "Knockdown", "Нокдаун"},
        {"Level16", "Cage", "Клетка"},
        {"Level17", "Evilface", "Лицо дьявола"},
        {"Level18", "Maze", "Лабиринт"},
        {"Level19", "Crash", "Лоб в лоб"},
        {"SpeedStat", "SPEED", "Скорость"},
        {"MassStat", "MASS", "Масса"},
        {"SuspensionStat", "SUSPENSION", "Подвеска"},
        {"PowerStat", "POWER", "Мощность"},
        {"AirTimeStat", "Air time:", "Время в воздухе:"},
        {"MaxHeightStat", "Max height:", "Макс. высота:"},
        {"MaxDistanceStat", "Max distance:", "Макс. дистанция:"},
        {"FracturesStat", "Fractures:", "Переломы:"},
        {"RaceFinished", "Race finished!", "Заезд завершен!"},
        {"Level0Goal", "Reach 100m", "Долетите до 100м"},
        {"Level2Goal", "Goal", "Гол!"},
        {"Level5Goal", "Goal", "Гол!"},
        {"Level7Goal", "Hit 10 score", "Попадите в десятку"},
        {"Level12Goal", "Goal", "Гол!"},
        {"Level13Goal", "Strike", "Страйк"},
        {"Level16Goal", "Trap", "Ловушка"},
        {"ReplayButton", "REPLAY", "ПОВТОР"},
        {"ReplayBack", "RESULTS", "ИТОГИ"},
        {"ReplayTitle", "Replay", "Повтор"},
        {"ReplaySeeking", "Going to the moment", "Перемотка"},
        {"", "", ""},
    };
    return table;
}

Language Make(engine::SystemLanguage language, bool russianColumn) {
    Language out;
    out.language = language;
    // Assigning through the key means that, were a key repeated, its last row would win.
    for (const auto& [key, en, ru] : Table())
        out.words[key] = russianColumn ? ru : en;
    return out;
}

}  // namespace

std::string Language::GetWord(const std::string& word) const {
    // find leaves the map unchanged on a miss, where operator[] would add an empty entry and can't
    // be used on a const map.
    auto it = words.find(word);
    return it == words.end() ? std::string() : it->second;
}

const Language& Localization::english() {
    static const Language table = Make(engine::SystemLanguage::english, false);
    return table;
}

const Language& Localization::russian() {
    static const Language table = Make(engine::SystemLanguage::russian, true);
    return table;
}

std::string Localization::GetWord(const std::string& word, engine::SystemLanguage language) {
    // Stays null for a language other than the two below, which then ends in the error word.
    const Language* table = nullptr;
    if (language == engine::SystemLanguage::english) table = &english();
    if (language == engine::SystemLanguage::russian) table = &russian();
    // The key is checked first because Language::GetWord answers a miss with empty text, which
    // couldn't be told from a word that is really empty.
    if (table == nullptr || !table->words.contains(word)) return errorWord;
    return table->GetWord(word);
}

std::vector<std::shared_ptr<engine::Font>>& Localization::Fonts() {
    // Living inside the function, the list is constructed on first use, whatever the order in
    // which other statics start. GetFont fills it; fonts() exposes it read-only.
    static std::vector<std::shared_ptr<engine::Font>> loaded;
    return loaded;
}

bool& Localization::FontsLoaded() {
    // Kept apart from the list so that a load which finds no fonts still counts as done and isn't
    // repeated on every call.
    static bool loaded = false;
    return loaded;
}

const std::vector<std::shared_ptr<engine::Font>>& Localization::fonts() {
    return Fonts();
}

std::shared_ptr<engine::Font> Localization::GetFont(engine::SystemLanguage language) {
    if (!FontsLoaded()) {
        Fonts() = engine::Resources::LoadAll<engine::Font>("Fonts");
        FontsLoaded() = true;
    }
    // The match is exact, including case, so a font resource must be named just as
    // SystemLanguageName spells the language.
    const std::string name = engine::SystemLanguageName(language);
    for (const auto& font : Fonts()) {
        if (font && font->Name() == name) return font;
    }
    return nullptr;
}

bool Localization::IsRussian() {
    return engine::GetSystemLanguage() == engine::SystemLanguage::russian;
}

// Doesn't check the device language itself; callers test IsRussian first. An unknown key puts the
// error word in the text, and the font becomes null when none bears the language's name.
void Localization::SetRussianText(engine::Text& text, const std::string& key) {
    text.text = GetWord(key, engine::SystemLanguage::russian);
    text.font = GetFont(engine::SystemLanguage::russian);
}

}  // namespace game
