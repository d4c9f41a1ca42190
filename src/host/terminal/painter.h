// Turns the terminal's picture into the next one with as few bytes as it
// can: a shadow copy of what the terminal shows (character and colours of
// every cell) is compared with the new picture and only the cells that
// look different are sent, runs of them without cursor moves, colours only
// when they change, short gaps bridged by the unchanged cells when that is
// shorter than a move. A cell of solid halves goes as whichever half block
// (or, of one colour, blank or full block) the colours already set draw.
// When the rows of a scrolling picture have moved up or down by one, the
// terminal scrolls them first, so that only what is new is sent.
//
// On a terminal without 24-bit colour, each colour is sent as the nearest
// entry of the 256-colour palette, and a cell whose nearest colours did not
// change is not sent again.
//
// Every character is taken to be one cell wide, as CP437's are in a
// terminal with a western locale.
#pragma once

#include "host/terminal/grid.h"
#include "host/terminal/palette256.h"

#include <array>
#include <string>

namespace host {

// The nearest palette colours of the colours seen lately.
class PaletteCache {
  public:
    TerminalColour nearest(TerminalColour rgb);

  private:
    struct Entry {
        bool used = false;
        TerminalColour rgb = 0;
        TerminalColour nearest = 0;
    };
    std::array<Entry, 64> entries_{};
};

class TerminalPainter {
  public:
    explicit TerminalPainter(ColourDepth depth = ColourDepth::TrueColour) : depth_(depth) {}

    // Forgets what the terminal shows: the next paint clears it and sends
    // every cell that is not blank.
    void forget();

    // Appends to `out` the bytes that make the terminal show `picture`;
    // the rows in `scrolling` may move by one row from frame to frame.
    void paint(const TerminalGrid& picture, std::string& out, RowSpan scrolling = {});
    // The same for a picture in which only the rows `changed` may differ
    // from the one painted last: only they are compared and sent.
    void paint_rows(const TerminalGrid& picture, std::string& out, RowSpan changed);

  private:
    void scroll_if_moved(const TerminalGrid& picture, RowSpan rows, std::string& out);
    void move_to(unsigned row, unsigned column, std::string& out);
    void send_cell(unsigned row, unsigned column, const TerminalCell& cell, std::string& out);
    unsigned colour_changes(const TerminalCell& cell) const;
    TerminalCell cheaper_form(const TerminalCell& cell) const;
    void to_palette(const TerminalGrid& wanted, RowSpan rows);
    void send_changed_cells(const TerminalGrid& picture, RowSpan rows, std::string& out);
    void set_colours(const TerminalCell& cell, std::string& out);

    ColourDepth depth_;
    TerminalGrid in_palette_;    // the picture in palette colours, on a 256-colour terminal
    TerminalGrid wanted_before_; // the picture last put in palette colours
    PaletteCache palette_;
    TerminalGrid shown_;
    bool cleared_ = false;
    bool cursor_known_ = false;
    unsigned cursor_row_ = 0;
    unsigned cursor_column_ = 0;
    TerminalColour foreground_ = DEFAULT_COLOUR;
    TerminalColour background_ = DEFAULT_COLOUR;
};

} // namespace host
