#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

namespace game {

// One language's words by key.
struct Language {
    engine::SystemLanguage language = engine::SystemLanguage::unknown;
    std::map<std::string, std::string, std::less<>> words;

    // The word, or the empty text when the table lacks it.
    std::string GetWord(const std::string& word) const;
};

// The interface's words in English and Russian, and the font that carries a language's letters.
// Texts are authored in English in the content; callers ask for the Russian word and font only
// when the device speaks Russian.
class Localization {
public:
    static const Language& english();
    static const Language& russian();

    // "*[Error]*" for any other language and for a key the table lacks.
    static std::string GetWord(const std::string& word, engine::SystemLanguage language);
    // The first font in the "Fonts" resources named as the language ("Russian"), or none. The
    // fonts are loaded on the first call only.
    static std::shared_ptr<engine::Font> GetFont(engine::SystemLanguage language);
    // The fonts read so far (none before the first GetFont).
    static const std::vector<std::shared_ptr<engine::Font>>& fonts();
    // True when the device speaks Russian, the one language the interface is translated into.
    static bool IsRussian();
    // Puts the Russian word for key into text, in the font with Cyrillic letters.
    static void SetRussianText(engine::Text& text, const std::string& key);

private:
    static std::vector<std::shared_ptr<engine::Font>>& Fonts();
    static bool& FontsLoaded();
};

}  // namespace game
