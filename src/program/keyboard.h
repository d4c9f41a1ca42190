// The key state table and the program's own keyboard interrupt handler.
#pragma once

#include "platform/platform.h"
#include "program/program_data.h"

#include <stdint.h>

namespace cellview {

// Scan codes of keyboard set 1, make codes. The grey keys send the same
// codes behind an E0h prefix, so they act like the keypad keys.
constexpr uint8_t SC_ESC = 0x01;
constexpr uint8_t SC_TAB = 0x0F;
constexpr uint8_t SC_ENTER = 0x1C;
constexpr uint8_t SC_HOME = 0x47;
constexpr uint8_t SC_UP = 0x48;
constexpr uint8_t SC_PGUP = 0x49;
constexpr uint8_t SC_LEFT = 0x4B;
constexpr uint8_t SC_RIGHT = 0x4D;
constexpr uint8_t SC_END = 0x4F;
constexpr uint8_t SC_DOWN = 0x50;
constexpr uint8_t SC_PGDN = 0x51;

constexpr uint8_t BREAK_BIT = 0x80;

// Whether the key with make code `code` is held at this moment.
inline bool key_held(uint8_t code)
{
    return read_key_entry(key_down[code]) != 0;
}

void hook_keyboard();
void unhook_keyboard();

// The body of the interrupt routine, called from the interrupt entry with
// the program's data segment loaded.
void keyboard_handler();

} // namespace cellview
