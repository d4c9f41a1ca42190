// Opening the selected entry's page, showing it still or scrolling, and
// putting the menu back.
#pragma once

#include "platform/platform.h"

#include <stdint.h>

namespace cellview {

constexpr uint16_t SCROLL_STEP = 8; // scan lines: half a 16-line text row
constexpr uint16_t PAGE_STEP = 400; // scan lines: the 25 visible rows
constexpr uint16_t TEXT_ROW_SCAN_LINES = 16;
constexpr uint8_t NO_PANNING = 9;

// On Enter, once it is released: shows the current entry's page until it
// is left, then redraws the menu with the bar on the same entry.
void open_page_on_enter(uint8_t current);

// Returns only after Enter and Esc are both released.
void view_page(FarPointer page, uint8_t rows);

} // namespace cellview
