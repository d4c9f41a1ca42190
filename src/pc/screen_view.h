// What the VGA shows in one frame, read once from its registers, text
// memory and font RAM: per visible cell the character, the character map
// its glyph comes from, the two text colours the attribute picks and
// whether blinking hides the character now; the colours those show
// through the attribute palette and the DAC; the glyphs of the two maps
// the character map select names; the cursor; and how the picture is
// placed (preset row scan, pel panning, rows, cell height, 8- or 9-dot
// characters).
//
// The rules for blink, the cursor, colour and the choice of glyphs live
// here alone; the pixel renderer, the terminal picture and the window all
// draw from this view. It does not know pixels.
#pragma once

#include "pc/memory.h"
#include "pc/vga.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace pc {

// The CRTC counts text memory in cells of two bytes, character then
// attribute; B800:0000 holds 16 Ki of them and the count wraps there.
constexpr uint16_t TEXT_CELLS = TEXT_MEMORY_BYTES / 2;

// The cell shown at a row and column of the text, counted from the start
// address, rows the offset register's width apart.
inline uint16_t displayed_cell(const Vga& vga, unsigned row, unsigned column)
{
    return static_cast<uint16_t>((vga.start_address() + row * vga.line_cells() + column) & (TEXT_CELLS - 1));
}

// The cursor is on for 8 frames, then off for 8; blinking characters are
// shown for 16 frames, then hidden for 16.
constexpr uint64_t CURSOR_BLINK_FRAMES = 8;
constexpr uint64_t CHARACTER_BLINK_FRAMES = 16;

constexpr uint8_t BLANK_CHARACTER = 0x20;

// The glyphs a view holds: the 256 of the map for attribute bit 3 clear,
// then the 256 of the map for bit 3 set, FONT_SLOT_LINES bytes each.
constexpr unsigned VIEW_GLYPHS = 2 * FONT_BLOCK_GLYPHS;

// The glyphs of a view's two maps, VIEW_GLYPHS slots of FONT_SLOT_LINES
// bytes, one byte a line, bit 7 the leftmost. They lie in a block that is
// never written once made, shared by every view that shows the same
// glyphs: a view is copied without them, and two views of one block are
// known to show the same glyphs without comparing them.
class ViewGlyphs {
  public:
    // A block of its own holding the two maps' slots.
    void take(const uint8_t* first_map, const uint8_t* second_map);

    const uint8_t* data() const { return block_ ? block_->data() : nullptr; }
    std::size_t size() const { return block_ ? block_->size() : 0; }
    uint8_t operator[](std::size_t index) const { return (*block_)[index]; }
    bool same_block(const ViewGlyphs& other) const { return block_ == other.block_; }

    bool operator==(const ViewGlyphs& other) const;
    bool operator!=(const ViewGlyphs& other) const { return !(*this == other); }

  private:
    std::shared_ptr<const std::vector<uint8_t>> block_;
};

struct ShownCell {
    uint8_t character = BLANK_CHARACTER;
    uint8_t map = 0;           // 1: the glyph is the second map's (attribute bit 3, two maps)
    uint8_t foreground = 0;    // text colour 0-15, the attribute's low four bits
    uint8_t background = 0;    // text colour 0-15; 0-7 while attribute bit 7 means blink
    bool blinked_out = false;  // a blinking cell in its off phase: background only
    bool under_cursor = false; // the cursor is drawn over this cell this frame

    bool operator==(const ShownCell& other) const
    {
        return character == other.character && map == other.map && foreground == other.foreground &&
               background == other.background && blinked_out == other.blinked_out &&
               under_cursor == other.under_cursor;
    }
};
// Equal cells are equal bytes: there is no padding between the fields, so
// that rows of cells can be compared as memory.
static_assert(sizeof(ShownCell) == 6, "a shown cell is its six fields");

struct ShownCursor {
    bool shown = false;  // enabled, start line not below end line, and in its on phase
    unsigned row = 0;    // from the top left of the picture; may lie below it
    unsigned column = 0; // from the left of the picture; past 79 on a row wider than the screen
    uint8_t start_line = 0;
    uint8_t end_line = 0;

    bool operator==(const ShownCursor& other) const
    {
        return shown == other.shown && row == other.row && column == other.column &&
               start_line == other.start_line && end_line == other.end_line;
    }
};

// How the picture is laid out and what it shows over the cells: the
// display's state, the shape of the text, how far it is moved, the
// character clock and font, and where the cursor is. Two views placed
// alike show each cell at the same pixels in the same glyphs and differ,
// if at all, only in their cells and colours. Its fields are compared in
// `fields` alone.
struct ScreenPlacement {
    bool display_enabled = false;
    unsigned scan_lines = 0;     // the picture's height
    unsigned cell_height = 0;    // scan lines of a character row
    unsigned rows = 0;           // whole text rows the mode shows
    uint8_t preset_row_scan = 0; // lines of the first row scrolled off the top
    uint8_t pel_panning = 0;     // the register's value; 8 is no shift in 9-dot text
    unsigned panning_dots = 0;   // dots the picture is moved left, 0-8
    unsigned dot_width = 9;      // dots a character: 9, or 8 in 8-dot clocking
    bool line_graphics = false;  // the ninth dot of C0h-DFh repeats the eighth
    ShownCursor cursor;
    ViewGlyphs glyphs;

    // Every row a displayed scan line falls in (one more than `rows` while
    // the preset row scan moves the picture), and one column more than 80
    // while panning brings it in from the right.
    unsigned cell_rows = 0;
    unsigned cell_columns = 0;

    auto fields() const
    {
        return std::tie(display_enabled, scan_lines, cell_height, rows, preset_row_scan, pel_panning,
                        panning_dots, dot_width, line_graphics, cursor, glyphs, cell_rows, cell_columns);
    }
    bool operator==(const ScreenPlacement& other) const { return fields() == other.fields(); }
    bool operator!=(const ScreenPlacement& other) const { return !(*this == other); }
};

struct ScreenView : ScreenPlacement {
    std::array<Rgb, 16> colours{}; // each text colour as shown, through the palette and the DAC
    std::vector<ShownCell> cells;  // cell_rows rows of cell_columns, row after row

    const ScreenPlacement& placement() const { return *this; }

    // A cell outside those held is a blank in colour 0.
    const ShownCell& cell(unsigned row, unsigned column) const;
    const uint8_t* glyph(const ShownCell& cell) const
    {
        return glyphs.data() + (cell.map * std::size_t{FONT_BLOCK_GLYPHS} + cell.character) * FONT_SLOT_LINES;
    }
    // The picture's width: 720 dots in 9-dot text, 640 in 8-dot text.
    unsigned picture_width() const { return TEXT_COLUMNS * dot_width; }
    Rgb foreground(const ShownCell& cell) const { return colours[cell.foreground]; }
    Rgb background(const ShownCell& cell) const { return colours[cell.background]; }

    bool operator==(const ScreenView& other) const;
    bool operator!=(const ScreenView& other) const { return !(*this == other); }
};

// What the screen shows during `frame`. While the display is disabled every
// cell is a blank, every colour black and the cursor off.
ScreenView view_screen(const Vga& vga, const Memory& memory, uint64_t frame);

// The same into `view`, whose cells are kept from call to call.
void view_screen_into(const Vga& vga, const Memory& memory, uint64_t frame, ScreenView& view);

// Views one VGA's screen frame after frame, for a front end that shows
// every frame: the glyphs are copied out of font RAM again only when font
// RAM was written (Vga::font_writes) or the character maps were chosen
// otherwise since the last view, and the block that holds them is kept
// otherwise, so that a frame of the same glyphs costs none.
class ScreenViewer {
  public:
    // `vga` and `memory` outlive the viewer; `vga` changes only by its
    // own writes and resets, never by the copy of another VGA.
    ScreenViewer(const Vga& vga, const Memory& memory) : vga_(vga), memory_(memory) {}

    // What the screen shows during `frame`; valid until the next call.
    const ScreenView& view(uint64_t frame);

  private:
    const Vga& vga_;
    const Memory& memory_;
    ScreenView view_;
    bool glyphs_taken_ = false;
    uint64_t font_writes_ = 0;  // Vga::font_writes when the glyphs were taken
    unsigned maps_[2] = {0, 0}; // the character maps they were taken from
};

} // namespace pc
