#include "host/web/browser_keys.h"

#include "host/window/sdl_keys.h"

namespace host {

namespace {

struct NamedKey {
    std::string_view code;
    SDL_Scancode scancode;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Digit0", SDL_SCANCODE_0},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"Space", SDL_SCANCODE_SPACE},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Enter", SDL_SCANCODE_RETURN},
    {"Tab", SDL_SCANCODE_TAB},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"AltRight", SDL_SCANCODE_RALT},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"Home", SDL_SCANCODE_HOME},
    {"End", SDL_SCANCODE_END},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad4", SDL_SCANCODE_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},
    {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
};

// "KeyA" to "KeyZ", "Digit1" to "Digit9", "F1" to "F12": a prefix and the
// key's place in a run of scan codes.
struct KeyRun {
    std::string_view prefix;
    char first;
    char last;
    SDL_Scancode first_scancode;
};

constexpr KeyRun KEY_RUNS[] = {
    {"Key", 'A', 'Z', SDL_SCANCODE_A},
    {"Digit", '1', '9', SDL_SCANCODE_1},
};

std::optional<SDL_Scancode> scancode_for(std::string_view code)
{
    for (const KeyRun& run : KEY_RUNS) {
        if (code.size() != run.prefix.size() + 1 || code.substr(0, run.prefix.size()) != run.prefix) continue;
        const char place = code.back();
        if (place < run.first || place > run.last) break;
        return static_cast<SDL_Scancode>(run.first_scancode + (place - run.first));
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        unsigned n = 0;
        for (char digit : code.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            n = n * 10 + static_cast<unsigned>(digit - '0');
        }
        if (n < 1 || n > 12) return std::nullopt;
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (n - 1));
    }
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.code == code) return named.scancode;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyCode> pc_key_for_browser_code(std::string_view code)
{
    const std::optional<SDL_Scancode> scancode = scancode_for(code);
    if (!scancode) return std::nullopt;
    return pc_key_for(*scancode);
}

} // namespace host
