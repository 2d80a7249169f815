#include "engine/platform/SystemLanguage.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {
namespace {

std::optional<SystemLanguage> fixed;

struct Code {
    const char* iso;
    SystemLanguage language;
    const char* name;
};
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

}  // namespace

SystemLanguage GetSystemLanguage() {
    if (fixed) return *fixed;
    SystemLanguage found = SystemLanguage::unknown;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales != nullptr && locales[0].language != nullptr) {
        for (const Code& c : codes) {
            if (std::strcmp(locales[0].language, c.iso) == 0) found = c.language;
        }
    }
    SDL_free(locales);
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
