// The picture a VGA monitor shows for the text state of the simulated PC:
// 80 columns of 9-dot characters from text memory at B800:0000, through
// the font of the current character height, the attribute controller's
// palette, blink and line-graphics rules, and the DAC; moved by the start
// address, the preset row scan and the horizontal pel panning; with the
// hardware cursor on top.
//
// Left out: the overscan border, the underline (the BIOS's colour modes
// place it below the cell), split screen, 8-dot characters and every
// graphics mode.
#pragma once

#include "pc/memory.h"
#include "pc/vga.h"

#include <cstdint>
#include <vector>

namespace pc {

constexpr unsigned TEXT_COLUMNS = 80;
constexpr unsigned CELL_WIDTH = 9;
constexpr unsigned SCREEN_WIDTH = TEXT_COLUMNS * CELL_WIDTH;

// The CRTC counts text memory in cells of two bytes, character then
// attribute; B800:0000 holds 16 Ki of them and the count wraps there.
constexpr uint16_t TEXT_CELLS = TEXT_MEMORY_BYTES / 2;

// The cell shown at a row and column of the text, counted from the start
// address.
inline uint16_t displayed_cell(const Vga& vga, unsigned row, unsigned column)
{
    return static_cast<uint16_t>((vga.start_address() + row * TEXT_COLUMNS + column) & (TEXT_CELLS - 1));
}

// The cursor is on for 8 frames, then off for 8; blinking characters are
// shown for 16 frames, then hidden for 16.
constexpr uint64_t CURSOR_BLINK_FRAMES = 8;
constexpr uint64_t CHARACTER_BLINK_FRAMES = 16;

struct RgbImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgb; // row after row from the top, red, green and blue per pixel, 0-255 each
};

// What the monitor shows during `frame`: SCREEN_WIDTH pixels by the
// displayed scan lines, all black while the display is disabled.
RgbImage render_screen(const Vga& vga, const Memory& memory, uint64_t frame);

// The same into `image`, whose buffer is kept from call to call, for front
// ends that show every frame.
void render_screen_into(const Vga& vga, const Memory& memory, uint64_t frame, RgbImage& image);

} // namespace pc
