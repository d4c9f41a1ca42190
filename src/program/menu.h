// The menu screen, its selection bar and the bar's colour pulse.
#pragma once

#include <stdint.h>

namespace cellview {

constexpr uint8_t ATTR_BAR = 0x50;   // black on colour 5: the selected entry
constexpr uint8_t ATTR_LABEL = 0x0A; // light green on black: the other entries
constexpr uint8_t REPEAT_FRAMES = 7;

// Draws the menu with the bar on entry 0 and returns that entry.
uint8_t set_up_menu();

// Acts on the held selection keys and returns the entry now selected.
uint8_t apply_selection_keys(uint8_t current);

void paint_entry(uint8_t item, uint8_t attribute);

// One frame of the bar's colour pulse.
void pulse_step();

} // namespace cellview
