// Every variable the program keeps, with the value it has when the program
// is loaded. The values are built into the executable's data, not set by
// code: a fresh load of the program is a fresh copy of this record.
#pragma once

#include "platform/platform.h"
#include "program/menu_items.h"

#include <stdint.h>

namespace cellview {

constexpr uint8_t KEY_COUNT = 128;

constexpr uint8_t PULSE_IDLE = 0;
constexpr uint8_t PULSE_IN = 1;
constexpr uint8_t PULSE_OUT = 2;
constexpr uint8_t PULSE_BRIGHTEST = 63;

struct ProgramData {
    // Keyboard: written only by the interrupt handler once it is hooked.
    uint8_t key_down[KEY_COUNT] = {};
    uint16_t keyboard_hooked = 0;
    FarPointer saved_keyboard_vector = {0, 0};

    // Main loop: frames left before the navigation keys are acted on again.
    uint8_t repeat_delay = 0;

    // Colour pulse of the selection bar.
    uint8_t pulse_state = PULSE_OUT;
    uint8_t pulse_level = PULSE_BRIGHTEST;
    uint16_t pulse_phase = 0;

    // Display.
    FarPointer video_memory = {0x0000, TEXT_SEGMENT};
    uint8_t startup_attribute = 0;
    uint8_t screen_columns = TEXT_COLUMNS; // extent that clear_screen blanks
    uint8_t screen_rows = TEXT_ROWS;

    // What is shown: the menu image, the item table and the facts beside it.
    const Content* content = &shipped_content;
};

extern ProgramData program_data;

// The program's own names for its variables.
inline uint8_t (&key_down)[KEY_COUNT] = program_data.key_down;
inline uint16_t& keyboard_hooked = program_data.keyboard_hooked;
inline FarPointer& saved_keyboard_vector = program_data.saved_keyboard_vector;
inline uint8_t& repeat_delay = program_data.repeat_delay;
inline uint8_t& pulse_state = program_data.pulse_state;
inline uint8_t& pulse_level = program_data.pulse_level;
inline uint16_t& pulse_phase = program_data.pulse_phase;
inline FarPointer& video_memory = program_data.video_memory;
inline uint8_t& startup_attribute = program_data.startup_attribute;

inline const MenuItem& menu_item(uint8_t item)
{
    return program_data.content->items[item];
}
inline const ContentFacts& content_facts_shown()
{
    return *program_data.content->facts;
}
inline const PageLook& page_look(uint8_t item)
{
    return program_data.content->looks[item];
}
inline FarPointer menu_screen_shown()
{
    return *program_data.content->menu_screen;
}

} // namespace cellview
