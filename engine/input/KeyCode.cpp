/*
 * Maps key codes to their script names and back through one table, indexed by the numeric value of
 * the code. The table is built on the first call that needs it, and both lookups then read the
 * same copy. KeyName indexes it directly, while KeyFromName searches it and then tries two
 * aliases.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {
namespace {

constexpr int keyCount = static_cast<int>(KeyCode::count);

const std::array<std::string, keyCount>& Names() {
    // The ranges below rely on letters, digits and function keys being consecutive in the enum: a
    // + 2 lands on the slot of c. A code added to the enum needs a name here too, or its slot
    // stays an empty string.
    static const std::array<std::string, keyCount> names = [] {
        std::array<std::string, keyCount> n{};
        n[0] = "none";
        for (int i = 0; i < 26; ++i) {
            n[static_cast<int>(KeyCode::a) + i] = std::string(1, static_cast<char>('a' + i));
        }
        for (int i = 0; i < 10; ++i) {
            n[static_cast<int>(KeyCode::alpha0) + i] = std::string(1, static_cast<char>('0' + i));
        }
        for (int i = 0; i < 12; ++i)
            n[static_cast<int>(KeyCode::f1) + i] = "f" + std::to_string(i + 1);
        auto set = [&](KeyCode k, const char* name) { n[static_cast<int>(k)] = name; };
        set(KeyCode::space, "space");
        set(KeyCode::enter, "enter");
        set(KeyCode::escape, "escape");
        set(KeyCode::backspace, "backspace");
        set(KeyCode::tab, "tab");
        set(KeyCode::delete_key, "delete");
        set(KeyCode::left_arrow, "left");
        set(KeyCode::right_arrow, "right");
        set(KeyCode::up_arrow, "up");
        set(KeyCode::down_arrow, "down");
        set(KeyCode::left_shift, "left_shift");
        set(KeyCode::right_shift, "right_shift");
        set(KeyCode::left_control, "left_control");
        set(KeyCode::right_control, "right_control");
        set(KeyCode::left_alt, "left_alt");
        set(KeyCode::right_alt, "right_alt");
        return n;
    }();
    return names;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    // The check also covers KeyCode::count, which is one past the last slot.
    if (i < 0 || i >= keyCount) return "none";
    return Names()[static_cast<size_t>(i)];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    const auto& names = Names();
    // Starting at 1 keeps "none" from being accepted as a key name.
    for (int i = 1; i < keyCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return static_cast<KeyCode>(i);
    }
    // The spellings people reach for first.
    if (name == "return") return KeyCode::enter;
    // The aliases work one way: KeyName gives "escape" for this key, not "back".
    if (name == "back") return KeyCode::escape;
    return std::nullopt;
}

}  // namespace engine
