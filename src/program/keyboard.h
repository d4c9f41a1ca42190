// The key state table and the program's own keyboard interrupt handler.
#pragma once

#include "platform/platform.h"
#include "program/program_data.h"

#include <stdint.h>

namespace cellview {

// Whether the key with make code `code` (pc_facts/scan_codes.h) is held at
// this moment. The grey keys send the same codes behind an E0h prefix, so
// they act like the keypad keys.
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
