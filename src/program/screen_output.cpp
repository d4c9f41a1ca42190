// Moving cells into colour text memory.
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

void show_screen(FarPointer image)
{
    wait_retrace_start();
    far_copy_words(video_memory, image, SCREEN_CELLS);
}

// Never reaches past the screen's rows: in 80x25 the scrolling page shows
// part of text memory's 26th row and leaves it as it is; in 80x50 a still
// page of up to 50 rows fills the screen.
void copy_rows(FarPointer from, uint16_t rows, uint16_t columns, uint16_t to_row)
{
    const uint8_t shown = program_data.screen_rows;
    if (to_row >= shown) return;
    const uint16_t room = static_cast<uint16_t>(shown - to_row);
    const uint16_t n = rows <= room ? rows : room;
    far_copy_words(FarPointer{static_cast<uint16_t>(to_row * columns * 2u), TEXT_SEGMENT}, from,
                   static_cast<uint16_t>(n * columns));
}

// Only attribute bytes are written; the callers pass bars that lie inside
// the screen.
void paint_bar(uint8_t col, uint8_t row, int16_t width, uint8_t attribute)
{
    for (int16_t i = 0; i < width; ++i) {
        const uint16_t cell = static_cast<uint16_t>(row * TEXT_COLUMNS + col + i);
        far_write_byte(far_add(video_memory, static_cast<uint16_t>(cell * 2 + 1)), attribute);
    }
}

} // namespace cellview
