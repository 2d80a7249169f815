#pragma once

#include <optional>

namespace engine {

// The language the device is set to, from the user's preferred locales.
enum class SystemLanguage {
    unknown,
    english,
    russian,
    german,
    french,
    spanish,
    italian,
    portuguese,
    ukrainian,
    chinese,
    japanese,
};

// The device's first preferred language (SDL's preferred locales; then LC_ALL and LANG).
SystemLanguage GetSystemLanguage();
// The language of a two-letter code ("en", "ru"), or none for a code the game does not know.
std::optional<SystemLanguage> SystemLanguageFromCode(const char* code);
// Fixes the answer (tests and headless runs, which must not depend on the machine); none asks the
// device again.
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);
// The language's name in English, as fonts and resources are named for it ("Russian").
const char* SystemLanguageName(SystemLanguage language);

}  // namespace engine
