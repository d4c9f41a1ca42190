// Opening the selected entry's page, showing it still or scrolling, and
// putting the menu back.
#pragma once

#include "platform/platform.h"
#include "program/page_looks.h"

#include <stdint.h>

namespace cellview {

constexpr uint8_t TEXT_ROW_SCAN_LINES = 16; // the ROM font's; a page's own font brings its own
// Register value 8: no shift in 9-dot text, and in 8-dot text too, where
// the VGA looks at the low three bits only.
constexpr uint8_t NO_PANNING = 9;

// On Enter, once it is released: shows the current entry's page until it
// is left, then redraws the menu with the bar on the same entry.
void open_page_on_enter(uint8_t current);

// Returns only after Enter and Esc are both released. The page's font and
// dot width are already loaded; its palette is loaded here.
void view_page(FarPointer page, uint8_t rows, const PageLook& look);

} // namespace cellview
