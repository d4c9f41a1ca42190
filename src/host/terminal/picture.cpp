#include "host/terminal/picture.h"

#include "host/terminal/cp437.h"
#include "pc/renderer.h"

#include <array>

namespace host {

namespace {

constexpr char32_t UPPER_HALF_BLOCK = U'\u2580';
constexpr uint8_t BLINK_BIT = 0x80;
constexpr uint8_t BLANK_CODE = 0x20;

// One text cell as the VGA would draw it this frame.
struct TextCell {
    uint8_t code;
    TerminalColour foreground;
    TerminalColour background;
};

class TextScreen {
  public:
    TextScreen(const pc::Vga& vga, const pc::Memory& memory, uint64_t frame)
        : vga_(vga), text_(memory.text_memory())
    {
        for (uint8_t colour = 0; colour < colours_.size(); ++colour)
            colours_[colour] = vga.display_enabled ? terminal_colour(vga.palette_colour(colour)) : 0;
        const bool blink = (vga.attribute[pc::ATTR_MODE_CONTROL] & pc::ATTR_MODE_BLINK) != 0;
        background_mask_ = blink ? 0x07 : 0x0F;
        hide_blinking_ = blink && (frame / pc::CHARACTER_BLINK_FRAMES) % 2 == 1;
    }

    TextCell cell(unsigned row, unsigned column) const
    {
        if (!vga_.display_enabled) return TextCell{BLANK_CODE, 0, 0};
        const uint16_t address = pc::displayed_cell(vga_, row, column);
        const uint8_t code = text_[address * 2u];
        const uint8_t attribute = text_[address * 2u + 1];
        const bool hidden = hide_blinking_ && (attribute & BLINK_BIT) != 0;
        return TextCell{hidden ? BLANK_CODE : code, colours_[attribute & 0x0F],
                        colours_[(attribute >> 4) & background_mask_]};
    }

  private:
    const pc::Vga& vga_;
    const uint8_t* text_;
    std::array<TerminalColour, 16> colours_{};
    uint8_t background_mask_ = 0x0F;
    bool hide_blinking_ = false;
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
    return shade == HalfShade::Foreground ? cell.foreground : cell.background;
}

// The lower half of `above` over the upper half of `below`; `above` is the
// text row under the middle of the terminal row.
TerminalCell half_step_cell(const TextCell& above, const TextCell& below, const GlyphShapeTable& shapes)
{
    const GlyphShape& top = shapes[above.code];
    const GlyphShape& bottom = shapes[below.code];
    if (top.lower != HalfShade::Mixed && bottom.upper != HalfShade::Mixed)
        return two_colours(shade_colour(top.lower, above), shade_colour(bottom.upper, below));
    return as_text(above);
}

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

PictureLayout picture_layout(const pc::Vga& vga, unsigned terminal_rows)
{
    const unsigned text_rows = vga.text_rows();
    if (text_rows <= terminal_rows) return PictureLayout{text_rows, false};
    return PictureLayout{(text_rows + 1) / 2, true};
}

void draw_picture(const pc::Vga& vga, const pc::Memory& memory, uint64_t frame, PictureLayout layout,
                  GlyphShapes& shapes, TerminalGrid& grid, unsigned top, unsigned left)
{
    const TextScreen screen(vga, memory, frame);
    const unsigned height = vga.character_height();
    const GlyphShapeTable& shape = shapes.for_height(height);
    const unsigned scan = vga.preset_row_scan();
    // The text row under the middle scan line of a band of `height` lines
    // starting `first_line` lines into the picture.
    const auto row_under_middle = [&](unsigned first_line) {
        return (first_line + (height - 1) / 2) / height;
    };

    for (unsigned t = 0; t < layout.rows; ++t) {
        if (layout.half_height) {
            const unsigned upper_row = row_under_middle(scan + 2 * t * height);
            const unsigned lower_row = row_under_middle(scan + (2 * t + 1) * height);
            for (unsigned column = 0; column < PICTURE_COLUMNS; ++column) {
                grid.at(top + t, left + column) =
                    two_colours(cell_colour(screen.cell(upper_row, column), shape),
                                cell_colour(screen.cell(lower_row, column), shape));
            }
            continue;
        }
        const unsigned first_line = scan + t * height;
        const unsigned row = first_line / height;
        const bool half_step = height % 2 == 0 && first_line % height == height / 2;
        for (unsigned column = 0; column < PICTURE_COLUMNS; ++column) {
            TerminalCell& out = grid.at(top + t, left + column);
            if (half_step) {
                out = half_step_cell(screen.cell(row, column), screen.cell(row + 1, column), shape);
            } else {
                out = as_text(screen.cell(row_under_middle(first_line), column));
            }
        }
    }
}

} // namespace host
