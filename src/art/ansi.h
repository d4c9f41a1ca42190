// Plays the bytes of an ANSI art file into a cell image the way DOS's ANSI
// driver and the art editors do, and reports what an image may not hold.
//
// Behaviour where terminals and art editors differ, as chosen here:
// - Writing the last column of a row moves the cursor to column 1 of the
//   next row at once, so CR LF after a full row leaves one blank row.
// - LF moves to column 1 of the next row (art files pair it with CR anyway).
// - TAB moves to the next multiple of 8 but never leaves the row.
// - ESC[s / ESC[u save and restore the row and column only.
// - Erasing (ESC[J, ESC[1J, ESC[2J, ESC[K, ESC[1K, ESC[2K) fills with
//   blank cells in the current background colour: character 0 on that
//   background, so that an erase on black leaves zero cells. ESC[2J also
//   homes the cursor.
// - SGR 7 swaps the foreground and background colours; bold then brightens
//   the colour that ends up in front. SGR 38/48 with 5;n or 2;r;g;b, and
//   ESC[0;r;g;bt / ESC[1;r;g;bt, take the nearest of the 16 VGA colours.
// - Private-mode sequences (ESC[?7h and the like) and ESC[7h / ESC[7l draw
//   nothing and are skipped; any other sequence not listed above is
//   skipped and reported.
#pragma once

#include "art/cell_image.h"
#include "art/diagnostic.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

struct AnsiOptions {
    // The image's height. 0: as tall as the art (at most TALLEST_VIEWED_ROWS),
    // and none of the image rules below are checked.
    int rows = 0;
    // With a fixed height: whether the last row is the closing row of zero
    // cells that a scrolling page needs, which the art may not touch. A
    // page shown whole, never scrolled, has none.
    bool closing_row = true;
    // Where writing wraps; the art's own width, 80 unless SAUCE says otherwise.
    int width = COLUMNS;
    // Bright backgrounds in place of blink: SGR 38/48 may then pick any of
    // the 16 colours as a background.
    bool ice_colours = false;
};

struct AnsiOutput {
    CellImage image;
    // Sequences that could not be played, and with a fixed height also the
    // broken image rules (a write into the last row or below the image, a
    // blink bit); the first FAULTS_KEPT of them, and how many more there were.
    std::vector<Diagnostic> faults;
    size_t faults_not_kept = 0;
    bool cut_at_tallest = false; // the art went on below TALLEST_VIEWED_ROWS
};

// Enough for any report; a file of nothing but junk stays small in memory.
constexpr size_t FAULTS_KEPT = 100;

// Interprets the first `length` bytes of `art`. A fault never stops the
// interpretation; faults of cell writes are reported at their first cell.
AnsiOutput play_ansi(const std::vector<uint8_t>& art, size_t length, const AnsiOptions& options);

// A fixed-height image with every rule checked: how the shipped art is built.
inline AnsiOutput play_ansi(const std::vector<uint8_t>& art, size_t length, int rows)
{
    AnsiOptions options;
    options.rows = rows;
    return play_ansi(art, length, options);
}

} // namespace cellview::ansi
