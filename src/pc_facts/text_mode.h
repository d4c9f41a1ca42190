// Colour text memory and the 80x25 text screen: where the cells lie, how
// many there are a row and a screen, and how one is stored.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint16_t TEXT_SEGMENT = 0xB800;
constexpr uint32_t TEXT_MEMORY_BYTES = 32 * 1024;

constexpr uint8_t TEXT_COLUMNS = 80;
constexpr uint8_t TEXT_ROWS = 25;    // of mode 3 as the BIOS sets it
constexpr uint8_t TEXT_ROWS_50 = 50; // with the 8x8 font loaded
// A cell is two bytes, the CP437 character code and then its attribute.
constexpr uint8_t CELL_BYTES = 2;
constexpr uint16_t TEXT_ROW_BYTES = TEXT_COLUMNS * CELL_BYTES;

} // namespace pc_facts
