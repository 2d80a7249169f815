/*
 * Answers which language the device is set to by matching short codes against one table. An
 * override wins over everything; without one, SDL's first preferred locale is tried, then the
 * environment variables until one names a known language. Nothing found is stored, so the device
 * is asked again on the next call.
 */
#include "engine/platform/SystemLanguage.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

std::optional<SystemLanguage> fixed;

struct Code {
    const char* iso;
    SystemLanguage language;
    const char* name;
};
// Read in both directions, code to language and language to name. A language without a row here is
// never detected and is named "Unknown".
constexpr Code codes[] = {
    {"en", SystemLanguage::english, "English"},
    {"ru", SystemLanguage::russian, "Russian"},
    {"de", SystemLanguage::german, "German"},
    {"fr", SystemLanguage::french, "French"},
    {"es", SystemLanguage::spanish, "Spanish"},
    {"it", SystemLanguage::italian, "Italian"},
    {"pt", SystemLanguage::portuguese, "Portuguese"},
    {"uk", SystemLanguage::ukrainian, "Ukrainian"},
    {"zh", SystemLanguage::chinese, "Chinese"},
    {"ja", SystemLanguage::japanese, "Japanese"},
};

// The language of a locale name from the environment ("ru_RU.UTF-8"), or unknown.
SystemLanguage FromLocaleName(const char* locale) {
    if (locale == nullptr) return SystemLanguage::unknown;
    const std::string name(locale);
    // "ru_RU.UTF-8" is cut to "ru". A name with no separator, such as "C", is looked up whole.
    return SystemLanguageFromCode(name.substr(0, name.find_first_of("_.@")).c_str())
        .value_or(SystemLanguage::unknown);
}

}  // namespace

std::optional<SystemLanguage> SystemLanguageFromCode(const char* code) {
    if (code == nullptr) return std::nullopt;
    for (const Code& c : codes) {
        if (std::strcmp(code, c.iso) == 0) return c.language;
    }
    return std::nullopt;
}

SystemLanguage GetSystemLanguage() {
    if (fixed) return *fixed;
    SystemLanguage found = SystemLanguage::unknown;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // Only the first locale counts: if it is not in the table, the second is not tried and the
    // environment variables come next.
    if (locales != nullptr && locales[0].language != nullptr) {
        found = SystemLanguageFromCode(locales[0].language).value_or(SystemLanguage::unknown);
    }
    // The list is the caller's to free. Its code has already become an enum value, so nothing
    // points into it any more.
    SDL_free(locales);
    // Without an answer from SDL, the desktop's locale variables decide, the stronger first.
    for (const char* variable : {"LC_ALL", "LANG"}) {
        if (found != SystemLanguage::unknown) break;
        found = FromLocaleName(std::getenv(variable));
    }
    return found;
}

void SetSystemLanguageOverride(std::optional<SystemLanguage> language) {
    fixed = language;
}

const char* SystemLanguageName(SystemLanguage language) {
    for (const Code& c : codes) {
        if (c.language == language) return c.name;
    }
    return "Unknown";
}

}  // namespace engine
