// What differs between two views of the screen, found once a frame for
// every front end: whether the picture was placed otherwise (its shape,
// the preset row scan, the panning, the cursor, the display switched), so
// that everything shown is new; which text colours show otherwise; and,
// row by row, the cells that show otherwise, their character, colours or
// blink, the colours compared as shown, so that a changed DAC entry takes
// in just the cells that use it. A move of the start address or a row of
// another length in memory (the offset register) is found in the cells:
// the view holds each cell as it shows, wherever in memory it comes from.
//
// It counts in the views' own cells, whatever their number and shape, and
// knows no pixels: the renderer turns it into an area of the picture, the
// terminal into rows of its own. Where the picture was only moved up or
// down, as a page scrolls (the preset row scan, the start address by whole
// rows), it says by how many scan lines, so that a front end may move what
// it shows and draw only the lines that came in.
#pragma once

#include "pc/screen_view.h"

#include <cstdint>
#include <vector>

namespace pc {

// Columns [first, end) of one row of cells.
struct CellSpan {
    unsigned first = 0;
    unsigned end = 0;

    bool empty() const { return first >= end; }
};

// Rows [first, end).
struct RowRange {
    unsigned first = 0;
    unsigned end = 0;

    bool empty() const { return first >= end; }
};

class ScreenChanges {
  public:
    // Compares `now` with the view shown before it.
    void compare(const ScreenView& before, const ScreenView& now);

    // Nothing at all shows otherwise.
    bool none() const { return !placed_otherwise_ && first_row_ >= end_row_; }
    // Everything shown is new: the views are placed otherwise.
    bool placed_otherwise() const { return placed_otherwise_; }
    // The views are placed alike and hold the same cells: only colours
    // differ, if anything.
    bool only_colours() const { return !placed_otherwise_ && !cells_differ_; }
    // The text colours shown otherwise, a bit for each.
    uint16_t colours() const { return colours_; }

    // The rows [first_row, end_row) hold every cell shown otherwise; all
    // rows when placed otherwise.
    unsigned first_row() const { return first_row_; }
    unsigned end_row() const { return end_row_; }
    // The cells of `row` shown otherwise; every cell when placed otherwise.
    CellSpan row(unsigned row) const;
    // The columns that hold every cell shown otherwise, over all rows.
    CellSpan columns() const;
    // Makes `before`, the view compared last with `now`, into `now`,
    // copying only what the comparison found to differ.
    void bring_up_to_date(ScreenView& before, const ScreenView& now) const;

    // After compare, looks whether `now` shows `before`'s picture moved,
    // for a front end that can move what it shows; until then, and when it
    // did not move, lines_moved() is 0.
    void find_move(const ScreenView& before, const ScreenView& now);
    // The scan lines the picture moved up (down where negative): each
    // line y of `now` is line y + lines_moved() of `before` where that is
    // shown, and the rest came in, but for the lines of the rows in
    // rows_changed_in_move() (a row or two that also changed, as the row a
    // page writes as it comes into view). 0 when it did not move, or
    // changed otherwise too.
    int lines_moved() const { return lines_moved_; }
    RowRange rows_changed_in_move() const { return rows_changed_in_move_; }

  private:
    bool placed_otherwise_ = true;
    int lines_moved_ = 0;
    RowRange rows_changed_in_move_;
    bool cells_differ_ = true;
    uint16_t colours_ = 0;
    unsigned columns_ = 0;
    unsigned first_row_ = 0;
    unsigned end_row_ = 0;
    std::vector<CellSpan> rows_;
};

} // namespace pc
