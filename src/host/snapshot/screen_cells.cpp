/*
 * Each visible cell is looked up in text memory and appended as hex to one string, row by row,
 * with the register lines last.
 */
#include "host/snapshot/screen_cells.h"

#include "pc/renderer.h"

#include <cstdio>

namespace host {

std::string describe_screen_cells(const pc::Vga& vga, const pc::Memory& memory)
{
    std::string text;
    char buffer[64];
    const uint8_t* cells = memory.text_memory();
    const unsigned rows = vga.text_rows();
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned column = 0; column < pc::TEXT_COLUMNS; ++column) {
            // A cell number counts pairs of bytes, hence the doubling: cell 81 has its character
            // at byte 162 and its attribute at 163.
            const unsigned cell = pc::displayed_cell(vga, row, column);
            std::snprintf(buffer, sizeof buffer, "%s%02x:%02x", column == 0 ? "" : " ", cells[cell * 2],
                          cells[cell * 2 + 1]);
            text += buffer;
        }
        text += '\n';
    }
    const pc::Rgb colour5 = vga.dac[5];
    std::snprintf(buffer, sizeof buffer, "rows %u\ndac5 %02x %02x %02x\npreset_row_scan %u\npel_panning %u\n",
                  rows, colour5.red, colour5.green, colour5.blue, vga.preset_row_scan(), vga.pel_panning());
    text += buffer;
    return text;
}

} // namespace host
