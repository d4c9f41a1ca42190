// Keyboard scan code set 1, the make codes a PC keyboard sends on port 60h;
// the break code of a key is its make code with BREAK_BIT set. The grey
// keys (arrows and the six above them, right Ctrl and Alt, keypad Enter and
// slash) send the code of their keypad twin behind EXTENDED_PREFIX.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint8_t BREAK_BIT = 0x80;
constexpr uint8_t EXTENDED_PREFIX = 0xE0;

constexpr uint8_t SC_ESC = 0x01;
constexpr uint8_t SC_BACKSPACE = 0x0E;
constexpr uint8_t SC_TAB = 0x0F;
constexpr uint8_t SC_ENTER = 0x1C;
constexpr uint8_t SC_CTRL = 0x1D;
constexpr uint8_t SC_LEFT_SHIFT = 0x2A;
constexpr uint8_t SC_SLASH = 0x35;
constexpr uint8_t SC_RIGHT_SHIFT = 0x36;
constexpr uint8_t SC_KEYPAD_STAR = 0x37;
constexpr uint8_t SC_ALT = 0x38;
constexpr uint8_t SC_SPACE = 0x39;
constexpr uint8_t SC_CAPS_LOCK = 0x3A;
constexpr uint8_t SC_NUM_LOCK = 0x45;
constexpr uint8_t SC_SCROLL_LOCK = 0x46;
// The keypad; without Num Lock its keys move the cursor.
constexpr uint8_t SC_HOME = 0x47; // keypad 7
constexpr uint8_t SC_UP = 0x48;   // keypad 8
constexpr uint8_t SC_PGUP = 0x49; // keypad 9
constexpr uint8_t SC_KEYPAD_MINUS = 0x4A;
constexpr uint8_t SC_LEFT = 0x4B; // keypad 4
constexpr uint8_t SC_KEYPAD_5 = 0x4C;
constexpr uint8_t SC_RIGHT = 0x4D; // keypad 6
constexpr uint8_t SC_KEYPAD_PLUS = 0x4E;
constexpr uint8_t SC_END = 0x4F;    // keypad 1
constexpr uint8_t SC_DOWN = 0x50;   // keypad 2
constexpr uint8_t SC_PGDN = 0x51;   // keypad 3
constexpr uint8_t SC_INSERT = 0x52; // keypad 0
constexpr uint8_t SC_DELETE = 0x53; // keypad point

} // namespace pc_facts
