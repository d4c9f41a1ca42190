// The screen as text, for golden tests and for reading by eye: the cells of
// the visible rows and the registers that move or colour the picture.
//
//   cc:aa cc:aa ...     one line per text row of the mode (25 or 50), each
//                       with 80 cells: character and attribute, two hex
//                       digits each, counted from the start address
//   rows N              the number of text rows, decimal
//   dac5 RR GG BB       DAC register 5, red, green and blue, 0-3F in hex
//   preset_row_scan N   decimal
//   pel_panning N       decimal, the attribute controller's value (8: no shift)
#pragma once

#include "pc/memory.h"
#include "pc/vga.h"

#include <string>

namespace host {

std::string describe_screen_cells(const pc::Vga& vga, const pc::Memory& memory);

} // namespace host
