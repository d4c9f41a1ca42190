// Plays the bytes of an ANSI art file into a cell image the way an
// 80-column text terminal would, and reports what an image may not hold.
//
// Behaviour where terminals and art editors differ, as chosen here:
// - LF moves to column 0 of the next row (art files pair it with CR anyway).
// - Writing column 80 leaves the cursor past the end of the row; only the
//   next character wraps, so a CR/LF right after a full row adds no line.
// - TAB moves to the next multiple of 8 but never leaves the row.
// - ESC[s / ESC[u save and restore the row and column only.
// - ESC[2J sets every cell back to a zero cell and homes the cursor;
//   ESC[K sets the rest of the row to zero cells.
// - SGR 7 swaps the foreground and background colours; bold then brightens
//   the colour that ends up in front.
// - Private-mode sequences (ESC[?7h and the like) draw nothing and are
//   skipped; any other sequence not listed above is a fault.
#pragma once

#include "cell_image.h"
#include "diagnostic.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

struct TerminalOutput {
    CellImage image;
    std::vector<Diagnostic> faults;
};

// Interprets the first `length` bytes of `art` into an image of `rows`
// rows (at least 1). A fault never stops the interpretation, so one run
// reports every unsupported sequence; faults of cell writes (into the last
// row, below the image, with blink) are reported at their first cell only.
TerminalOutput play_ansi(const std::vector<uint8_t>& art, size_t length, int rows);

} // namespace cellview::ansi
