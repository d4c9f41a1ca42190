// A terminal's screen as the front end composes it: character cells with
// 24-bit colours, or the terminal's own default colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// 0xRRGGBB, or the terminal's default foreground or background.
using TerminalColour = uint32_t;
constexpr TerminalColour DEFAULT_COLOUR = 0xFF000000;

struct TerminalCell {
    char32_t character = U' ';
    TerminalColour foreground = DEFAULT_COLOUR;
    TerminalColour background = DEFAULT_COLOUR;

    bool operator==(const TerminalCell& other) const
    {
        return character == other.character && foreground == other.foreground &&
               background == other.background;
    }
    bool operator!=(const TerminalCell& other) const { return !(*this == other); }
};

// A cell as the terminal draws it. A space shows no foreground and a full
// block no background, so those take the other colour: two cells that look
// the same compare equal.
TerminalCell visible_cell(char32_t character, TerminalColour foreground, TerminalColour background);

// Whether two cells show the same picture: the same cell, or two of the
// characters made of a solid upper and lower half (a blank, a full block,
// an upper or a lower half block) whose halves have the same colours, as
// an upper half block over one colour shows what a lower half block of
// that colour under the other does. The terminal's default colours are not
// colours of their own here: a cell in them only looks like itself.
bool look_alike_as_halves(const TerminalCell& a, const TerminalCell& b);
inline bool looks_alike(const TerminalCell& a, const TerminalCell& b)
{
    // Most cells are compared with themselves, or are text: only the block
    // elements' range can hold another form.
    if (a == b) return true;
    const auto solid = [](char32_t c) { return c == U' ' || (c >= U'\u2580' && c <= U'\u2588'); };
    return solid(a.character) && solid(b.character) && look_alike_as_halves(a, b);
}

// The cells that show `cell`'s picture: itself, and for one of solid
// halves the other character that shows them, in the colours it needs.
struct CellForms {
    TerminalCell first;
    TerminalCell second;
};
CellForms cell_forms(const TerminalCell& cell);

struct TerminalSize {
    unsigned columns = 0;
    unsigned rows = 0;
    bool operator==(const TerminalSize& other) const
    {
        return columns == other.columns && rows == other.rows;
    }
    bool operator!=(const TerminalSize& other) const { return !(*this == other); }
};

// Rows top to top + count - 1.
struct RowSpan {
    unsigned top = 0;
    unsigned count = 0;
};

class TerminalGrid {
  public:
    // Every cell blank in the default colours.
    void reset(TerminalSize size);
    TerminalSize size() const { return size_; }
    TerminalCell& at(unsigned row, unsigned column) { return cells_[row * size_.columns + column]; }
    const TerminalCell& at(unsigned row, unsigned column) const
    {
        return cells_[row * size_.columns + column];
    }

  private:
    TerminalSize size_;
    std::vector<TerminalCell> cells_;
};

} // namespace host
