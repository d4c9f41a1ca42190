// The keys of a PC keyboard as set-1 scan codes, for front ends that turn
// a host's key events into the bytes the simulated keyboard sends. The grey
// keys (arrows and the six above them, right Ctrl and Alt, keypad Enter and
// slash) send their code behind E0h; the keypad keys with the same codes do
// not.
#pragma once

#include "host/keys/key_script.h"

#include <optional>

namespace host::pc_key {

constexpr KeyCode ESC{0x01, false};
constexpr KeyCode BACKSPACE{0x0E, false};
constexpr KeyCode TAB{0x0F, false};
constexpr KeyCode ENTER{0x1C, false};
constexpr KeyCode LEFT_CTRL{0x1D, false};
constexpr KeyCode LEFT_SHIFT{0x2A, false};
constexpr KeyCode RIGHT_SHIFT{0x36, false};
constexpr KeyCode LEFT_ALT{0x38, false};
constexpr KeyCode SPACE{0x39, false};
constexpr KeyCode CAPS_LOCK{0x3A, false};
constexpr KeyCode NUM_LOCK{0x45, false};
constexpr KeyCode SCROLL_LOCK{0x46, false};
constexpr KeyCode RIGHT_CTRL{0x1D, true};
constexpr KeyCode RIGHT_ALT{0x38, true};

constexpr KeyCode HOME{0x47, true};
constexpr KeyCode UP{0x48, true};
constexpr KeyCode PAGE_UP{0x49, true};
constexpr KeyCode LEFT{0x4B, true};
constexpr KeyCode RIGHT{0x4D, true};
constexpr KeyCode END{0x4F, true};
constexpr KeyCode DOWN{0x50, true};
constexpr KeyCode PAGE_DOWN{0x51, true};
constexpr KeyCode INSERT{0x52, true};
constexpr KeyCode DELETE{0x53, true};

constexpr KeyCode KEYPAD_7{0x47, false};
constexpr KeyCode KEYPAD_8{0x48, false};
constexpr KeyCode KEYPAD_9{0x49, false};
constexpr KeyCode KEYPAD_MINUS{0x4A, false};
constexpr KeyCode KEYPAD_4{0x4B, false};
constexpr KeyCode KEYPAD_5{0x4C, false};
constexpr KeyCode KEYPAD_6{0x4D, false};
constexpr KeyCode KEYPAD_PLUS{0x4E, false};
constexpr KeyCode KEYPAD_1{0x4F, false};
constexpr KeyCode KEYPAD_2{0x50, false};
constexpr KeyCode KEYPAD_3{0x51, false};
constexpr KeyCode KEYPAD_0{0x52, false};
constexpr KeyCode KEYPAD_POINT{0x53, false};
constexpr KeyCode KEYPAD_STAR{0x37, false};
constexpr KeyCode KEYPAD_ENTER{0x1C, true};
constexpr KeyCode KEYPAD_SLASH{0x35, true};

// F1-F12, n from 1.
std::optional<KeyCode> function_key(unsigned n);

// The key that types `character` on a US keyboard, shifted or not.
std::optional<KeyCode> typing_key(char character);

} // namespace host::pc_key
