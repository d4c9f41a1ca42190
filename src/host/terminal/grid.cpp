/*
 * Treats a cell as an upper and a lower half, so that different characters showing the same
 * picture can be matched and exchanged. One helper reduces a blank, full block or half block to
 * its two half colours, and both the look-alike test and the listing of alternative forms start
 * from that. Other characters have no such reduction.
 */
#include "host/terminal/grid.h"

namespace host {

namespace {

constexpr char32_t FULL_BLOCK = U'\u2588';
constexpr char32_t UPPER_HALF_BLOCK = U'\u2580';
constexpr char32_t LOWER_HALF_BLOCK = U'\u2584';

struct Halves {
    bool solid = false;
    TerminalColour upper = 0;
    TerminalColour lower = 0;
};

Halves halves_of(const TerminalCell& cell)
{
    const TerminalColour f = cell.foreground;
    const TerminalColour b = cell.background;
    Halves halves;
    switch (cell.character) {
    case U' ':
        halves = Halves{true, b, b};
        break;
    case FULL_BLOCK:
        halves = Halves{true, f, f};
        break;
    case UPPER_HALF_BLOCK:
        halves = Halves{true, f, b};
        break;
    case LOWER_HALF_BLOCK:
        halves = Halves{true, b, f};
        break;
    default:
        return Halves{};
    }
    // One value stands for both the default foreground and the default background, so without this
    // a full block and a blank in default colours would pass for the same picture.
    if (halves.upper == DEFAULT_COLOUR || halves.lower == DEFAULT_COLOUR) return Halves{};
    return halves;
}

} // namespace

TerminalCell visible_cell(char32_t character, TerminalColour foreground, TerminalColour background)
{
    if (character == U' ') return TerminalCell{U' ', background, background};
    if (character == FULL_BLOCK) return TerminalCell{FULL_BLOCK, foreground, foreground};
    return TerminalCell{character, foreground, background};
}

bool look_alike_as_halves(const TerminalCell& a, const TerminalCell& b)
{
    const Halves first = halves_of(a);
    const Halves second = halves_of(b);
    return first.solid && second.solid && first.upper == second.upper && first.lower == second.lower;
}

CellForms cell_forms(const TerminalCell& cell)
{
    const Halves halves = halves_of(cell);
    if (!halves.solid) return CellForms{cell, cell};
    if (halves.upper == halves.lower)
        return CellForms{TerminalCell{U' ', halves.upper, halves.upper},
                         TerminalCell{FULL_BLOCK, halves.upper, halves.upper}};
    // The lower half block paints its foreground below, so the colours swap: red above blue is an
    // upper block in red on blue, or a lower block in blue on red.
    return CellForms{TerminalCell{UPPER_HALF_BLOCK, halves.upper, halves.lower},
                     TerminalCell{LOWER_HALF_BLOCK, halves.lower, halves.upper}};
}

void TerminalGrid::reset(TerminalSize size)
{
    size_ = size;
    cells_.assign(size_t{size.columns} * size.rows, TerminalCell{});
}

} // namespace host
