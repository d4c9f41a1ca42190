// The keys of a PC keyboard as set-1 scan codes, for front ends that turn
// a host's key events into the bytes the simulated keyboard sends. The grey
// keys (arrows and the six above them, right Ctrl and Alt, keypad Enter and
// slash) send their code behind E0h; the keypad keys with the same codes do
// not.
#pragma once

#include "host/keys/key_script.h"
#include "pc_facts/scan_codes.h"

#include <optional>

namespace host::pc_key {

constexpr KeyCode ESC{pc_facts::SC_ESC, false};
constexpr KeyCode BACKSPACE{pc_facts::SC_BACKSPACE, false};
constexpr KeyCode TAB{pc_facts::SC_TAB, false};
constexpr KeyCode ENTER{pc_facts::SC_ENTER, false};
constexpr KeyCode LEFT_CTRL{pc_facts::SC_CTRL, false};
constexpr KeyCode LEFT_SHIFT{pc_facts::SC_LEFT_SHIFT, false};
constexpr KeyCode RIGHT_SHIFT{pc_facts::SC_RIGHT_SHIFT, false};
constexpr KeyCode LEFT_ALT{pc_facts::SC_ALT, false};
constexpr KeyCode SPACE{pc_facts::SC_SPACE, false};
constexpr KeyCode CAPS_LOCK{pc_facts::SC_CAPS_LOCK, false};
constexpr KeyCode NUM_LOCK{pc_facts::SC_NUM_LOCK, false};
constexpr KeyCode SCROLL_LOCK{pc_facts::SC_SCROLL_LOCK, false};
constexpr KeyCode RIGHT_CTRL{pc_facts::SC_CTRL, true};
constexpr KeyCode RIGHT_ALT{pc_facts::SC_ALT, true};

constexpr KeyCode HOME{pc_facts::SC_HOME, true};
constexpr KeyCode UP{pc_facts::SC_UP, true};
constexpr KeyCode PAGE_UP{pc_facts::SC_PGUP, true};
constexpr KeyCode LEFT{pc_facts::SC_LEFT, true};
constexpr KeyCode RIGHT{pc_facts::SC_RIGHT, true};
constexpr KeyCode END{pc_facts::SC_END, true};
constexpr KeyCode DOWN{pc_facts::SC_DOWN, true};
constexpr KeyCode PAGE_DOWN{pc_facts::SC_PGDN, true};
constexpr KeyCode INSERT{pc_facts::SC_INSERT, true};
constexpr KeyCode DELETE{pc_facts::SC_DELETE, true};

constexpr KeyCode KEYPAD_7{pc_facts::SC_HOME, false};
constexpr KeyCode KEYPAD_8{pc_facts::SC_UP, false};
constexpr KeyCode KEYPAD_9{pc_facts::SC_PGUP, false};
constexpr KeyCode KEYPAD_MINUS{pc_facts::SC_KEYPAD_MINUS, false};
constexpr KeyCode KEYPAD_4{pc_facts::SC_LEFT, false};
constexpr KeyCode KEYPAD_5{pc_facts::SC_KEYPAD_5, false};
constexpr KeyCode KEYPAD_6{pc_facts::SC_RIGHT, false};
constexpr KeyCode KEYPAD_PLUS{pc_facts::SC_KEYPAD_PLUS, false};
constexpr KeyCode KEYPAD_1{pc_facts::SC_END, false};
constexpr KeyCode KEYPAD_2{pc_facts::SC_DOWN, false};
constexpr KeyCode KEYPAD_3{pc_facts::SC_PGDN, false};
constexpr KeyCode KEYPAD_0{pc_facts::SC_INSERT, false};
constexpr KeyCode KEYPAD_POINT{pc_facts::SC_DELETE, false};
constexpr KeyCode KEYPAD_STAR{pc_facts::SC_KEYPAD_STAR, false};
constexpr KeyCode KEYPAD_ENTER{pc_facts::SC_ENTER, true};
constexpr KeyCode KEYPAD_SLASH{pc_facts::SC_SLASH, true};

// F1-F12, n from 1.
std::optional<KeyCode> function_key(unsigned n);

// The key that types `character` on a US keyboard, shifted or not.
std::optional<KeyCode> typing_key(char character);

} // namespace host::pc_key
