#include "pc/screen_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

uint16_t colour_bit(unsigned colour)
{
    return static_cast<uint16_t>(1u << colour);
}

uint16_t colours_shown_otherwise(const ScreenView& before, const ScreenView& now)
{
    uint16_t changed = 0;
    for (unsigned colour = 0; colour < now.colours.size(); ++colour) {
        if (!(before.colours[colour] == now.colours[colour])) changed |= colour_bit(colour);
    }
    return changed;
}

// The views placed alike but for where the picture starts: the preset row
// scan and, with it, how many rows are shown. A hidden cursor is nowhere.
bool placed_alike_but_the_scan(const ScreenPlacement& a, const ScreenPlacement& b)
{
    return a.display_enabled == b.display_enabled && a.scan_lines == b.scan_lines &&
           a.cell_height == b.cell_height && a.rows == b.rows && a.pel_panning == b.pel_panning &&
           a.panning_dots == b.panning_dots && a.dot_width == b.dot_width &&
           a.line_graphics == b.line_graphics &&
           ((!a.cursor.shown && !b.cursor.shown) || a.cursor == b.cursor) &&
           a.cell_columns == b.cell_columns && a.glyphs == b.glyphs;
}

bool same_row(const ScreenView& a, unsigned a_row, const ScreenView& b, unsigned b_row)
{
    const ShownCell* first = &a.cells[size_t{a_row} * a.cell_columns];
    const ShownCell* second = &b.cells[size_t{b_row} * b.cell_columns];
    return std::equal(first, first + a.cell_columns, second);
}

// The most rows of `now` a move may leave to draw again besides those
// that came in: the row a page writes as it comes into view.
constexpr unsigned MOST_ROWS_CHANGED_IN_A_MOVE = 2;

// The scan lines `now` shows `before`'s picture moved by: its cells those
// of `before` a row on, back or none, the colours the same, but for a row
// or two (`changed`, drawn again). 0 when there is no such move.
int lines_moved_between(const ScreenView& before, const ScreenView& now, RowRange& changed)
{
    changed = RowRange{};
    if (!placed_alike_but_the_scan(before.placement(), now.placement()) || !now.display_enabled ||
        now.cell_height == 0 || colours_shown_otherwise(before, now) != 0)
        return 0;
    const int height = static_cast<int>(now.cell_height);
    for (const int rows : {0, 1, -1}) {
        const int lines = rows * height + now.preset_row_scan - before.preset_row_scan;
        if (lines == 0 || std::abs(lines) >= static_cast<int>(now.scan_lines)) continue;
        RowRange differ{now.cell_rows, 0};
        unsigned differing = 0;
        for (unsigned row = 0; row < now.cell_rows && differing <= MOST_ROWS_CHANGED_IN_A_MOVE; ++row) {
            const int from = static_cast<int>(row) + rows;
            if (from < 0 || from >= static_cast<int>(before.cell_rows)) continue;
            if (same_row(now, row, before, static_cast<unsigned>(from))) continue;
            ++differing;
            differ.first = std::min(differ.first, row);
            differ.end = row + 1;
        }
        if (differing > MOST_ROWS_CHANGED_IN_A_MOVE) continue;
        if (differing > 0) changed = differ;
        return lines;
    }
    return 0;
}

} // namespace

void ScreenChanges::compare(const ScreenView& before, const ScreenView& now)
{
    columns_ = now.cell_columns;
    colours_ = colours_shown_otherwise(before, now);
    placed_otherwise_ = before.placement() != now.placement() || before.cells.size() != now.cells.size();
    lines_moved_ = 0;
    rows_changed_in_move_ = RowRange{};
    rows_.assign(now.cell_rows, CellSpan{});
    if (placed_otherwise_) {
        cells_differ_ = true;
        first_row_ = 0;
        end_row_ = now.cell_rows;
        for (CellSpan& span : rows_)
            span = CellSpan{0, columns_};
        return;
    }
    cells_differ_ = false;
    first_row_ = now.cell_rows;
    end_row_ = 0;
    for (unsigned row = 0; row < now.cell_rows; ++row) {
        const ShownCell* was = &before.cells[size_t{row} * columns_];
        const ShownCell* is = &now.cells[size_t{row} * columns_];
        // Most rows are the same, cell for cell, as one run of bytes.
        const bool same_row = std::memcmp(was, is, sizeof(ShownCell) * columns_) == 0;
        if (same_row && colours_ == 0) continue;
        CellSpan& span = rows_[row];
        for (unsigned column = 0; column < columns_; ++column) {
            const bool same_cell = same_row || was[column] == is[column];
            cells_differ_ = cells_differ_ || !same_cell;
            const uint16_t uses = colour_bit(is[column].foreground) | colour_bit(is[column].background);
            if (same_cell && (uses & colours_) == 0) continue;
            if (span.empty()) span.first = column;
            span.end = column + 1;
        }
        if (span.empty()) continue;
        first_row_ = std::min(first_row_, row);
        end_row_ = row + 1;
    }
}

void ScreenChanges::bring_up_to_date(ScreenView& before, const ScreenView& now) const
{
    if (placed_otherwise_ || before.cells.size() != now.cells.size()) {
        before = now;
        return;
    }
    // Placed alike, so of the same glyphs; holding the same block keeps the
    // next comparison of them short.
    before.glyphs = now.glyphs;
    before.colours = now.colours;
    if (!cells_differ_) return;
    for (unsigned row = first_row_; row < end_row_; ++row) {
        const CellSpan span = rows_[row];
        const size_t start = size_t{row} * columns_;
        std::copy(now.cells.begin() + start + span.first, now.cells.begin() + start + span.end,
                  before.cells.begin() + start + span.first);
    }
}

void ScreenChanges::find_move(const ScreenView& before, const ScreenView& now)
{
    lines_moved_ = cells_differ_ ? lines_moved_between(before, now, rows_changed_in_move_) : 0;
}

CellSpan ScreenChanges::row(unsigned row) const
{
    return row < rows_.size() ? rows_[row] : CellSpan{};
}

CellSpan ScreenChanges::columns() const
{
    CellSpan all{columns_, 0};
    for (unsigned row = first_row_; row < end_row_; ++row) {
        if (rows_[row].empty()) continue;
        all.first = std::min(all.first, rows_[row].first);
        all.end = std::max(all.end, rows_[row].end);
    }
    return all.empty() ? CellSpan{} : all;
}

} // namespace pc
