// The VGA's text picture as terminal cells, drawn from the screen view:
// one terminal cell per text cell, CP437 shown as Unicode, the view's
// colours in 24 bits, blinking characters hidden in the off phase.
//
// Smooth scrolling moves the picture up by the preset row scan, a part of a
// text row. At half a row, each terminal row stands for the lower half of
// one text row above the upper half of the next: where both halves are one
// colour (blanks, full and half blocks) the cell is an upper half block in
// those two colours. Any other cell, and every cell at other offsets, shows
// the text row under the middle of the terminal row (the upper one at half
// a row), so text stays readable and moves by whole rows while block art
// moves by halves.
//
// A mode with more text rows than the terminal (80x50 on a terminal of
// fewer than 50 rows) is shown at half height: two text rows to a terminal
// row, each text cell reduced to one colour, its foreground and background
// mixed by how much of the cell its character lights.
//
// A terminal cannot load a font: a glyph of font RAM that is not the ROM's
// (a page's own font) shows as the VGA font's character nearest to it by
// its dots, or by its halves' shades where none is near (see
// glyph_shapes.h).
//
// Left out: the hardware cursor (the viewer keeps it hidden) and horizontal
// pel panning.
#pragma once

#include "host/terminal/glyph_shapes.h"
#include "host/terminal/grid.h"
#include "pc/screen_view.h"

#include <cstdint>

namespace host {

constexpr unsigned PICTURE_COLUMNS = 80;

struct PictureLayout {
    unsigned rows = 0; // terminal rows the picture takes
    bool half_height = false;
};

PictureLayout picture_layout(const pc::ScreenView& view, unsigned terminal_rows);

// A set of text colours, a bit for each.
constexpr uint16_t ALL_TEXT_COLOURS = 0xFFFF;

// Draws what the screen shows into `grid`, its top left cell at `top`,
// `left`; the grid must have room for it. With `colours`, only the cells
// drawn from a text cell that uses one of them are drawn again, the rest
// left as they are: for a view that differs from the one drawn last only
// in those colours. Returns the rows of `grid` it drew in.
RowSpan draw_picture(const pc::ScreenView& view, PictureLayout layout, GlyphShapes& shapes,
                     TerminalGrid& grid, unsigned top, unsigned left, uint16_t colours = ALL_TEXT_COLOURS);

// 6-bit DAC colour as 0xRRGGBB.
TerminalColour terminal_colour(pc::Rgb colour);

} // namespace host
