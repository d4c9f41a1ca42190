#include "host/terminal/grid.h"

namespace host {

constexpr char32_t FULL_BLOCK = U'\u2588';

TerminalCell visible_cell(char32_t character, TerminalColour foreground, TerminalColour background)
{
    if (character == U' ') return TerminalCell{U' ', background, background};
    if (character == FULL_BLOCK) return TerminalCell{FULL_BLOCK, foreground, foreground};
    return TerminalCell{character, foreground, background};
}

void TerminalGrid::reset(TerminalSize size)
{
    size_ = size;
    cells_.assign(size_t{size.columns} * size.rows, TerminalCell{});
}

} // namespace host
