#include "pc/screen_changes.h"

#include <algorithm>
#include <cstddef>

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

} // namespace

void ScreenChanges::compare(const ScreenView& before, const ScreenView& now)
{
    columns_ = now.cell_columns;
    colours_ = colours_shown_otherwise(before, now);
    placed_otherwise_ = before.placement() != now.placement() || before.cells.size() != now.cells.size();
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
        CellSpan& span = rows_[row];
        for (unsigned column = 0; column < columns_; ++column) {
            const bool same_cell = was[column] == is[column];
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
