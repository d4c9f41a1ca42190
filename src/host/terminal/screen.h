// Everything the terminal shows in one frame: the picture, centred, with an
// optional status line under it (on its last row when the terminal has no
// row to spare), or, on a terminal too small for 80x25, a note saying so.
#pragma once

#include "host/terminal/glyph_shapes.h"
#include "host/terminal/grid.h"
#include "pc/memory.h"
#include "pc/screen_view.h"
#include "pc/vga.h"

#include <string>

namespace host {

constexpr TerminalSize SMALLEST_TERMINAL{80, 25};

// Returns the rows the picture takes, none for the note.
RowSpan compose_terminal_screen(const pc::Vga& vga, const pc::Memory& memory, uint64_t frame,
                                const std::string& status, GlyphShapes& shapes, TerminalGrid& grid);

// The same from a view of the screen already taken.
RowSpan compose_terminal_screen(const pc::ScreenView& view, const std::string& status, GlyphShapes& shapes,
                                TerminalGrid& grid);

// Into a `grid` composed last from a view that differs from `view` only in
// `colours`, with no status line: draws again only the picture's cells
// that use them, in the rows `drawn`. False, with nothing drawn, where a
// line under the picture or a note takes part of the screen; compose it
// whole then.
bool recompose_terminal_colours(const pc::ScreenView& view, uint16_t colours, GlyphShapes& shapes,
                                TerminalGrid& grid, RowSpan& picture, RowSpan& drawn);

} // namespace host
