#include "host/terminal/glyph_shapes.h"

#include "pc/vga_fonts.h"

#include <bitset>

namespace host {

namespace {

constexpr uint8_t ALL_DOTS = 0xFF;
constexpr unsigned MAX_CHARACTER_HEIGHT = 32; // five bits of the maximum scan line register

// Half blocks in the 8x16 font cover seven or nine of the sixteen lines, so
// in a half of eight or more lines the line at the middle of the cell may
// break the colour. Any other odd line (an underscore) makes the half mixed.
HalfShade shade_of(const uint8_t* lines, unsigned count, unsigned middle_line)
{
    const bool tolerant = count >= 8;
    unsigned lit = 0;
    unsigned dark = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (tolerant && i == middle_line) continue;
        if (lines[i] == ALL_DOTS) {
            ++lit;
        } else if (lines[i] == 0) {
            ++dark;
        } else {
            return HalfShade::Mixed;
        }
    }
    if (tolerant && lines[middle_line] != 0 && lines[middle_line] != ALL_DOTS) return HalfShade::Mixed;
    if (dark == 0) return HalfShade::Foreground;
    if (lit == 0) return HalfShade::Background;
    return HalfShade::Mixed;
}

GlyphShape shape_of(const uint8_t* lines, unsigned height)
{
    GlyphShape shape;
    const unsigned half = height / 2;
    shape.upper = shade_of(lines, half, half - 1);
    shape.lower = shade_of(lines + half, half, 0);
    unsigned dots = 0;
    for (unsigned i = 0; i < height; ++i) {
        dots += static_cast<unsigned>(std::bitset<8>(lines[i]).count());
    }
    shape.coverage = static_cast<uint8_t>((dots * 255 + height * 4) / (height * 8));
    return shape;
}

} // namespace

const GlyphShapeTable& GlyphShapes::for_height(unsigned character_height)
{
    if (character_height == height_ || character_height == 0 || character_height > MAX_CHARACTER_HEIGHT)
        return shapes_;
    height_ = character_height;
    const bool small_font = character_height <= pc::FONT_8X8_LINES;
    const unsigned font_lines = small_font ? pc::FONT_8X8_LINES : pc::FONT_8X16_LINES;
    for (unsigned code = 0; code < pc::FONT_GLYPHS; ++code) {
        // Lines below the font's are blank, as on the VGA.
        uint8_t lines[MAX_CHARACTER_HEIGHT] = {};
        for (unsigned line = 0; line < character_height && line < font_lines; ++line)
            lines[line] = small_font ? pc::font_8x8[code][line] : pc::font_8x16[code][line];
        shapes_[code] = shape_of(lines, character_height);
    }
    return shapes_;
}

} // namespace host
