/*
 * Turns a KeyboardEvent.code name into a PC key code by trying the runs of letters and digits
 * first, then the function keys, then two tables searched from the top. Keys that type a character
 * are looked up by that character through pc_key::typing_key, while the others are paired with
 * their code directly. A name that nothing matches gives nullopt, on which cellview_key returns 0.
 */
#include "host/web/browser_keys.h"

#include "host/keys/pc_keys.h"

namespace host {

namespace {

// The keys that type a character: the one they type on a US keyboard
// names their place.
struct TypingKey {
    std::string_view code;
    char character;
};

constexpr TypingKey TYPING_KEYS[] = {
    {"Digit0", '0'},     {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Comma", ','},
    {"Period", '.'},     {"Slash", '/'},     {"Space", ' '},
};

struct OtherKey {
    std::string_view code;
    KeyCode key;
};

// The grey keys and the keypad keys differ only in the E0h prefix.
constexpr OtherKey OTHER_KEYS[] = {
    {"Escape", pc_key::ESC},
    {"Enter", pc_key::ENTER},
    {"Tab", pc_key::TAB},
    {"Backspace", pc_key::BACKSPACE},
    {"ControlLeft", pc_key::LEFT_CTRL},
    {"ControlRight", pc_key::RIGHT_CTRL},
    {"ShiftLeft", pc_key::LEFT_SHIFT},
    {"ShiftRight", pc_key::RIGHT_SHIFT},
    {"AltLeft", pc_key::LEFT_ALT},
    {"AltRight", pc_key::RIGHT_ALT},
    {"CapsLock", pc_key::CAPS_LOCK},
    {"NumLock", pc_key::NUM_LOCK},
    {"ScrollLock", pc_key::SCROLL_LOCK},
    {"ArrowUp", pc_key::UP},
    {"ArrowDown", pc_key::DOWN},
    {"ArrowLeft", pc_key::LEFT},
    {"ArrowRight", pc_key::RIGHT},
    {"Home", pc_key::HOME},
    {"End", pc_key::END},
    {"PageUp", pc_key::PAGE_UP},
    {"PageDown", pc_key::PAGE_DOWN},
    {"Insert", pc_key::INSERT},
    {"Delete", pc_key::DELETE},
    {"Numpad0", pc_key::KEYPAD_0},
    {"Numpad1", pc_key::KEYPAD_1},
    {"Numpad2", pc_key::KEYPAD_2},
    {"Numpad3", pc_key::KEYPAD_3},
    {"Numpad4", pc_key::KEYPAD_4},
    {"Numpad5", pc_key::KEYPAD_5},
    {"Numpad6", pc_key::KEYPAD_6},
    {"Numpad7", pc_key::KEYPAD_7},
    {"Numpad8", pc_key::KEYPAD_8},
    {"Numpad9", pc_key::KEYPAD_9},
    {"NumpadDecimal", pc_key::KEYPAD_POINT},
    {"NumpadAdd", pc_key::KEYPAD_PLUS},
    {"NumpadSubtract", pc_key::KEYPAD_MINUS},
    {"NumpadMultiply", pc_key::KEYPAD_STAR},
    {"NumpadDivide", pc_key::KEYPAD_SLASH},
    {"NumpadEnter", pc_key::KEYPAD_ENTER},
};

// "KeyA" to "KeyZ" and "Digit1" to "Digit9": a prefix and the character
// the key types.
struct KeyRun {
    std::string_view prefix;
    char first;
    char last;
    // What the key at `first` types; the later keys count up from it, so a run must be consecutive
    // in both.
    char first_typed;
};

constexpr KeyRun KEY_RUNS[] = {
    {"Key", 'A', 'Z', 'a'},
    {"Digit", '1', '9', '1'},
};

// "F1" to "F12".
std::optional<KeyCode> function_key_for(std::string_view code)
{
    // At most two digits pass, so n stays below 100 and cannot overflow; "F" alone is refused here
    // too.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
    unsigned n = 0;
    for (char digit : code.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(digit - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    return pc_key::function_key(n);
}

} // namespace

std::optional<KeyCode> pc_key_for_browser_code(std::string_view code)
{
    for (const KeyRun& run : KEY_RUNS) {
        // The size is compared first, so `place` below is the one character after the prefix:
        // "Key" alone or "KeyAB" goes on to the next run.
        if (code.size() != run.prefix.size() + 1 || code.substr(0, run.prefix.size()) != run.prefix) continue;
        const char place = code.back();
        // "Digit0" has the prefix but lies below '1', so it leaves the loop and is found later in
        // TYPING_KEYS.
        if (place < run.first || place > run.last) break;
        // The distance into the run carries over to the typed character: "KeyC" is 2 past 'A',
        // which gives 'a' + 2, or 'c'.
        return pc_key::typing_key(static_cast<char>(run.first_typed + (place - run.first)));
    }
    if (const auto function = function_key_for(code)) return function;
    for (const TypingKey& typing : TYPING_KEYS) {
        if (typing.code == code) return pc_key::typing_key(typing.character);
    }
    for (const OtherKey& other : OTHER_KEYS) {
        if (other.code == code) return other.key;
    }
    return std::nullopt;
}

} // namespace host
