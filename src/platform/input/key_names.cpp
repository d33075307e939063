// Key names for scripts: the enum's own names, the short forms, any case.

#include <array>
#include <string>

#include "platform/core/names.h"
#include "platform/input/input_internal.h"

namespace engine {
namespace {

// Names indexed by key value, built on the first call and kept for the life of the program, so
// views into them stay valid.
const std::array<std::string, kKeyCodeCount>& KeyNames() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        // A slot that is never set keeps an empty name, so a key added to the enum needs an entry
        // here too.
        auto set = [&n](KeyCode k, std::string s) { n[Index(k)] = std::move(s); };
        set(KeyCode::None, "None");
        set(KeyCode::Backspace, "Backspace");
        set(KeyCode::Tab, "Tab");
        set(KeyCode::Return, "Return");
        set(KeyCode::Escape, "Escape");
        set(KeyCode::Space, "Space");
        set(KeyCode::Delete, "Delete");
        set(KeyCode::Insert, "Insert");
        set(KeyCode::Home, "Home");
        set(KeyCode::End, "End");
        set(KeyCode::PageUp, "PageUp");
        set(KeyCode::PageDown, "PageDown");
        set(KeyCode::UpArrow, "UpArrow");
        set(KeyCode::DownArrow, "DownArrow");
        set(KeyCode::RightArrow, "RightArrow");
        set(KeyCode::LeftArrow, "LeftArrow");
        // These loops rely on the enum listing each run without gaps: i = 7 names Alpha7 and
        // Keypad7.
        for (int i = 0; i < 10; ++i) {
            set(Offset(KeyCode::Alpha0, i), "Alpha" + std::to_string(i));
            set(Offset(KeyCode::Keypad0, i), "Keypad" + std::to_string(i));
        }
        for (int i = 0; i < 26; ++i) set(Offset(KeyCode::A, i), std::string(1, static_cast<char>('A' + i)));
        // Function keys count from 1, so i = 0 is F1 and i = 11 is F12.
        for (int i = 0; i < 12; ++i) set(Offset(KeyCode::F1, i), "F" + std::to_string(i + 1));
        set(KeyCode::KeypadEnter, "KeypadEnter");
        set(KeyCode::KeypadPlus, "KeypadPlus");
        set(KeyCode::KeypadMinus, "KeypadMinus");
        set(KeyCode::KeypadMultiply, "KeypadMultiply");
        set(KeyCode::KeypadDivide, "KeypadDivide");
        set(KeyCode::KeypadPeriod, "KeypadPeriod");
        set(KeyCode::Minus, "Minus");
        set(KeyCode::Equals, "Equals");
        set(KeyCode::LeftBracket, "LeftBracket");
        set(KeyCode::RightBracket, "RightBracket");
        set(KeyCode::Semicolon, "Semicolon");
        set(KeyCode::Quote, "Quote");
        set(KeyCode::BackQuote, "BackQuote");
        set(KeyCode::Comma, "Comma");
        set(KeyCode::Period, "Period");
        set(KeyCode::Slash, "Slash");
        set(KeyCode::Backslash, "Backslash");
        set(KeyCode::LeftShift, "LeftShift");
        set(KeyCode::RightShift, "RightShift");
        set(KeyCode::LeftControl, "LeftControl");
        set(KeyCode::RightControl, "RightControl");
        set(KeyCode::LeftAlt, "LeftAlt");
        set(KeyCode::RightAlt, "RightAlt");
        // Mouse buttons count from 0, up to Mouse6.
        for (int i = 0; i < kMouseButtonCount; ++i) set(Offset(KeyCode::Mouse0, i), "Mouse" + std::to_string(i));
        return n;
    }();
    return names;
}

struct KeyAlias {
    std::string_view name;
    KeyCode key;
};
// Short forms work for parsing only; KeyCodeName never returns them. Where a key exists on both
// sides, the short form means the left one, so "Shift" does not stand for RightShift.
constexpr KeyAlias kKeyAliases[] = {
    {"Back", KeyCode::Escape},      {"Esc", KeyCode::Escape},        {"Enter", KeyCode::Return},
    {"Left", KeyCode::LeftArrow},   {"Right", KeyCode::RightArrow},  {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},   {"Shift", KeyCode::LeftShift},   {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl}, {"Alt", KeyCode::LeftAlt},
};

}  // namespace

// Tries the enum names, then the short forms, then single digits. The scan is linear and compares
// strings, so a caller that polls a key often does better to keep the result.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    const auto& names = KeyNames();
    // "None" names no key a script could press.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (EqualsIgnoreCase(names[i], name)) return static_cast<KeyCode>(i);
    for (const KeyAlias& a : kKeyAliases)
        if (EqualsIgnoreCase(a.name, name)) return a.key;
    // A lone digit means the top row, not the keypad: "7" gives Alpha7. "10" is longer than one
    // character and falls through to no result.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(KeyCode::Alpha0, name[0] - '0');
    return std::nullopt;
}

// The view points into the static table, so callers may keep it. Apart from "None", a returned
// name parses back to the same key.
std::string_view KeyCodeName(KeyCode key) {
    int i = Index(key);
    // Slot 0 is None, which also covers negative or too large values cast to KeyCode.
    return KeyNames()[i >= 0 && i < kKeyCodeCount ? i : 0];
}

}  // namespace engine
