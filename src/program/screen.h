// Text-screen output: cells and images, retrace waits, copies into colour
// text memory, attribute runs, text modes, clearing and the cursor.
#pragma once

#include "platform/platform.h"

#include <stdint.h>

namespace cellview {

// One character cell, stored low byte first: the CP437 character code, then
// the attribute (foreground bits 0-3, background bits 4-6, blink bit 7).
using Cell = uint16_t;

// A ScreenImage is rows of Cells with no header, 80 a row unless the page
// is wider; it is addressed by a far pointer to its first Cell, and its
// height and width are known to the caller.
constexpr uint16_t SCREEN_CELLS = TEXT_COLUMNS * TEXT_ROWS;

// Offsets stay as they are while a copy from them cannot pass the end of
// the segment (text memory is 32 KiB); further rows move into the segment.
constexpr uint32_t IMAGE_OFFSET_LIMIT = 0x8000;

constexpr FarPointer image_row(FarPointer image, uint32_t row, uint16_t columns = TEXT_COLUMNS)
{
    const uint32_t bytes = image.offset + row * columns * 2u;
    if (bytes < IMAGE_OFFSET_LIMIT) return FarPointer{static_cast<uint16_t>(bytes), image.segment};
    return FarPointer{static_cast<uint16_t>(bytes & 0x0F),
                      static_cast<uint16_t>(image.segment + (bytes >> 4))};
}

// A start line below the end line shows no cursor on a VGA.
constexpr uint8_t CURSOR_HIDDEN_START = 7;
constexpr uint8_t CURSOR_HIDDEN_END = 0;
constexpr uint8_t CURSOR_NORMAL_START = 6;
constexpr uint8_t CURSOR_NORMAL_END = 7;

void wait_retrace_start();
void wait_retrace_end();
void wait_in_retrace();
// Returns once the picture is being displayed, past the blanking.
void wait_display_active();

void show_screen(FarPointer image);
// Rows of `columns` cells, laid into text memory from the screen's row
// `to_row` as the CRTC offset register set for `columns` shows them.
void copy_rows(FarPointer from, uint16_t rows, uint16_t columns = TEXT_COLUMNS, uint16_t to_row = 0);
void paint_bar(uint8_t col, uint8_t row, int16_t width, uint8_t attribute);

void set_text_mode_25();
// A mode set whatever the mode: the ROM font, the default palette and
// 9-dot characters come back with 80x25 text.
void reset_text_mode_25();
void set_text_mode_50();
// Notes the extent that clear_screen blanks: the columns and rows the BIOS
// says the text mode has.
void record_screen_extent();
void clear_screen();
void set_cursor_shape(uint8_t start, uint8_t end);

// Run by the process start-up before `main`: notes the colour under the
// cursor and the extent of the screen the program was started on.
void capture_startup_screen();
// False on a monochrome adapter (mode 7, or no colour adapter in the BIOS
// equipment list), which has no colour status register to wait on.
bool colour_display_present();

void set_color5(uint8_t red, uint8_t green, uint8_t blue);
// `glyphs` glyphs of `height` lines (256, or 512 for two character maps
// that attribute bit 3 chooses between) into font RAM, the cells `height`
// lines tall and the rows as many as 400 scan lines hold.
void load_font(FarPointer font, uint8_t height, uint16_t glyphs);
// The 16 text colours, red, green and blue at 6 bits, into the DAC
// registers mode 3's palette sends them to.
void load_palette(FarPointer palette);
// 640 dots a line: 8-dot characters on the 25 MHz dot clock. A VGA only:
// an EGA's text is 8 dots wide already, and its clock register cannot be
// read back.
void set_8_dot_characters();
// Whether the display is a VGA (the display combination call answers).
bool vga_present();
void set_scroll_registers(uint16_t pan, uint16_t row_scan);
// The cell of text memory shown at the top left, and the cells from one
// text row to the next (the CRTC offset register, in pairs of cells).
void set_start_address(uint16_t cell);
void set_line_cells(uint16_t cells);

} // namespace cellview
