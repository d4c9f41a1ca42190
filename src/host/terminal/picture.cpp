/*
 * Turns a view of the text screen into coloured terminal cells. Drawing walks the terminal rows of
 * a chosen layout, works out from the preset row scan which text rows lie under each, and reads
 * those through a small adaptor that settles glyph codes, blinking and colours. At half height two
 * text rows become two mixed colours in one cell; otherwise a cell is a character, or two half
 * cells' colours at exactly half a row of scroll. A redraw of some colours skips the other cells,
 * so it needs the same layout and position as the full drawing before it.
 */
#include "host/terminal/picture.h"

#include "host/terminal/cp437.h"
#include "pc/screen_view.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

constexpr char32_t UPPER_HALF_BLOCK = U'\u2580';

// One text cell as the VGA would draw it this frame.
struct TextCell {
    uint8_t code;
    TerminalColour foreground;
    TerminalColour background;
};

// The screen view in terminal colours.
class TextScreen {
  public:
    // Both arguments are kept by reference and must outlive this object. The sixteen colours are
    // converted once here, not again for each cell.
    TextScreen(const pc::ScreenView& view, const ShownCodes& codes) : view_(view), codes_(codes)
    {
        for (unsigned colour = 0; colour < colours_.size(); ++colour)
            colours_[colour] = terminal_colour(view.colours[colour]);
    }

    // Whether the cell shows one of `colours`.
    bool uses(unsigned row, unsigned column, uint16_t colours) const
    {
        // Goes by the cell's two colours, not by what is lit, so a blinked out character still
        // counts by its foreground. Colours 1 and 7, for example, are the mask 0x0082.
        const pc::ShownCell& shown = view_.cell(row, column);
        return ((colours >> shown.foreground) & 1u) != 0 || ((colours >> shown.background) & 1u) != 0;
    }

    TextCell cell(unsigned row, unsigned column) const
    {
        // A blinked out character becomes a blank but keeps its colours, so its background still
        // shows.
        const pc::ShownCell& shown = view_.cell(row, column);
        const uint8_t code = codes_[shown.map * pc::FONT_BLOCK_GLYPHS + shown.character];
        return TextCell{shown.blinked_out ? pc::BLANK_CHARACTER : code, colours_[shown.foreground],
                        colours_[shown.background]};
    }

  private:
    const pc::ScreenView& view_;
    const ShownCodes& codes_;
    std::array<TerminalColour, 16> colours_{};
};

TerminalCell as_text(const TextCell& cell)
{
    return visible_cell(cp437_character(cell.code), cell.foreground, cell.background);
}

TerminalCell two_colours(TerminalColour upper, TerminalColour lower)
{
    if (upper == lower) return visible_cell(U' ', upper, upper);
    return visible_cell(UPPER_HALF_BLOCK, upper, lower);
}

TerminalColour shade_colour(HalfShade shade, const TextCell& cell)
{
    // Mixed has no single colour and would come out as the background here, so callers rule it out
    // first.
    return shade == HalfShade::Foreground ? cell.foreground : cell.background;
}

// The lower half of `above` over the upper half of `below`; `above` is the
// text row under the middle of the terminal row.
TerminalCell half_step_cell(const TextCell& above, const TextCell& below, const GlyphShapeTable& shapes)
{
    const GlyphShape& top = shapes[above.code];
    const GlyphShape& bottom = shapes[below.code];
    // Both touching halves must be plain, since a cell holds only two colours; if either is mixed,
    // the whole upper character is shown instead.
    if (top.lower != HalfShade::Mixed && bottom.upper != HalfShade::Mixed)
        return two_colours(shade_colour(top.lower, above), shade_colour(bottom.upper, below));
    return as_text(above);
}

// Weighs each 8-bit channel by `coverage`, from 0 (all background) to 255 (all foreground). Adding
// 127 rounds to the nearest: 0 and 170 at coverage 128 give (21760 + 127) / 255 = 85.
TerminalColour mixed(TerminalColour background, TerminalColour foreground, unsigned coverage)
{
    TerminalColour result = 0;
    for (unsigned shift = 0; shift <= 16; shift += 8) {
        const unsigned b = background >> shift & 0xFF;
        const unsigned f = foreground >> shift & 0xFF;
        result |= ((b * (255 - coverage) + f * coverage + 127) / 255) << shift;
    }
    return result;
}

TerminalColour cell_colour(const TextCell& cell, const GlyphShapeTable& shapes)
{
    return mixed(cell.background, cell.foreground, shapes[cell.code].coverage);
}

} // namespace

TerminalColour terminal_colour(pc::Rgb colour)
{
    return TerminalColour{pc::eight_bit_intensity(colour.red)} << 16 |
           TerminalColour{pc::eight_bit_intensity(colour.green)} << 8 | pc::eight_bit_intensity(colour.blue);
}

PictureLayout picture_layout(const pc::ScreenView& view, unsigned terminal_rows)
{
    const unsigned text_rows = view.rows;
    if (text_rows <= terminal_rows) return PictureLayout{text_rows, false};
    // Rounds up so that an odd last text row keeps a terminal row: 50 rows take 25, 43 take 22.
    return PictureLayout{(text_rows + 1) / 2, true};
}

RowSpan draw_picture(const pc::ScreenView& view, PictureLayout layout, GlyphShapes& shapes,
                     TerminalGrid& grid, unsigned top, unsigned left, uint16_t colours)
{
    const bool all = colours == ALL_TEXT_COLOURS;
    const TextScreen screen(view, shapes.shown_codes(view));
    const unsigned height = view.cell_height;
    const GlyphShapeTable& shape = shapes.for_height(height);
    const unsigned scan = view.preset_row_scan;
    // The text row under the middle scan line of a band of `height` lines
    // starting `first_line` lines into the picture.
    const auto row_under_middle = [&](unsigned first_line) {
        return (first_line + (height - 1) / 2) / height;
    };

    // Rows [first_drawn, end_drawn) of the picture.
    unsigned first_drawn = layout.rows;
    // The range starts out reversed, so it stays empty if no cell is drawn.
    unsigned end_drawn = 0;
    const auto drawn = [&](unsigned t) {
        first_drawn = std::min(first_drawn, t);
        // Rows come in rising order, so the last call sets the end; rows in between may hold no
        // redrawn cell.
        end_drawn = t + 1;
    };
    for (unsigned t = 0; t < layout.rows; ++t) {
        if (layout.half_height) {
            const unsigned upper_row = row_under_middle(scan + 2 * t * height);
            const unsigned lower_row = row_under_middle(scan + (2 * t + 1) * height);
            for (unsigned column = 0; column < PICTURE_COLUMNS; ++column) {
                if (!all && !screen.uses(upper_row, column, colours) &&
                    !screen.uses(lower_row, column, colours))
                    continue;
                drawn(t);
                grid.at(top + t, left + column) =
                    two_colours(cell_colour(screen.cell(upper_row, column), shape),
                                cell_colour(screen.cell(lower_row, column), shape));
            }
            continue;
        }
        const unsigned first_line = scan + t * height;
        const unsigned row = first_line / height;
        // An odd height has no exact half row, so it never takes the half step.
        const bool half_step = height % 2 == 0 && first_line % height == height / 2;
        const unsigned middle_row = row_under_middle(first_line);
        for (unsigned column = 0; column < PICTURE_COLUMNS; ++column) {
            // A half step cell can take colours from both text rows, so a change in either one
            // must redraw it.
            if (!all && !screen.uses(middle_row, column, colours) &&
                !(half_step && (screen.uses(row, column, colours) || screen.uses(row + 1, column, colours))))
                continue;
            drawn(t);
            TerminalCell& out = grid.at(top + t, left + column);
            if (half_step) {
                out = half_step_cell(screen.cell(row, column), screen.cell(row + 1, column), shape);
            } else {
                out = as_text(screen.cell(middle_row, column));
            }
        }
    }
    return first_drawn < end_drawn ? RowSpan{top + first_drawn, end_drawn - first_drawn} : RowSpan{};
}

} // namespace host
