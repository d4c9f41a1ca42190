#include "host/terminal/glyph_shapes.h"

#include "pc/vga_fonts.h"

#include <bitset>
#include <cstring>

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

constexpr uint8_t BLANK = 0x20;
constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t LOWER_HALF_BLOCK = 0xDC;
constexpr uint8_t UPPER_HALF_BLOCK = 0xDF;

// A ROM font: its glyphs and their height.
struct RomFont {
    const uint8_t* glyphs;
    unsigned height;
};

// The font a BIOS mode set or 8x8 load leaves for a cell height, as the
// picture draws it: 8x8 up to eight lines, the first lines of 8x16 above.
RomFont mode_font(unsigned height)
{
    if (height <= pc::FONT_8X8_LINES) return {&pc::font_8x8[0][0], pc::FONT_8X8_LINES};
    return {&pc::font_8x16[0][0], pc::FONT_8X16_LINES};
}

// The ROM font whose height is nearest the cell's.
RomFont nearest_rom_font(unsigned height)
{
    if (height <= (pc::FONT_8X8_LINES + pc::FONT_8X14_LINES) / 2)
        return {&pc::font_8x8[0][0], pc::FONT_8X8_LINES};
    if (height <= pc::FONT_8X14_LINES) return {&pc::font_8x14[0][0], pc::FONT_8X14_LINES};
    return {&pc::font_8x16[0][0], pc::FONT_8X16_LINES};
}

// Line `line` of a cell `height` lines tall, from `font`'s glyph `code`
// stretched or squeezed to that height.
uint8_t rom_line(RomFont font, unsigned code, unsigned line, unsigned height)
{
    return font.glyphs[code * font.height + line * font.height / height];
}

bool is_rom_glyph(const uint8_t* lines, unsigned height, RomFont font, unsigned code)
{
    if (height > font.height) return false;
    return std::memcmp(lines, font.glyphs + code * font.height, height) == 0;
}

unsigned dots_apart(const uint8_t* lines, unsigned height, RomFont font, unsigned code)
{
    unsigned apart = 0;
    for (unsigned line = 0; line < height; ++line)
        apart +=
            static_cast<unsigned>(std::bitset<8>(lines[line] ^ rom_line(font, code, line, height)).count());
    return apart;
}

// Half a cell is lit where at least half its dots are.
bool half_lit(const uint8_t* lines, unsigned count)
{
    unsigned dots = 0;
    for (unsigned line = 0; line < count; ++line)
        dots += static_cast<unsigned>(std::bitset<8>(lines[line]).count());
    return dots * 2 >= count * 8 && count > 0;
}

// A glyph is near a ROM character when at most one dot in eight differs.
uint8_t shown_code(const uint8_t* lines, unsigned height, uint8_t character)
{
    if (is_rom_glyph(lines, height, mode_font(height), character)) return character;
    const RomFont rom = nearest_rom_font(height);
    if (is_rom_glyph(lines, height, rom, character)) return character;
    unsigned best = ~0u;
    unsigned best_code = character;
    for (unsigned code = 0; code < pc::FONT_GLYPHS; ++code) {
        const unsigned apart = dots_apart(lines, height, rom, code);
        if (apart < best) {
            best = apart;
            best_code = code;
        }
    }
    if (best * 8 <= height * 8) return static_cast<uint8_t>(best_code);
    const unsigned half = height / 2;
    const bool upper = half_lit(lines, half);
    const bool lower = half_lit(lines + half, height - half);
    if (upper && lower) return FULL_BLOCK;
    if (upper) return UPPER_HALF_BLOCK;
    if (lower) return LOWER_HALF_BLOCK;
    return BLANK;
}

} // namespace

const ShownCodes& GlyphShapes::shown_codes(const pc::ScreenView& view)
{
    const unsigned height = view.cell_height;
    if (height == codes_height_ && view.glyphs == codes_glyphs_) return codes_;
    codes_height_ = height;
    codes_glyphs_ = view.glyphs;
    if (height == 0 || height > MAX_CHARACTER_HEIGHT ||
        view.glyphs.size() < pc::VIEW_GLYPHS * size_t{pc::FONT_SLOT_LINES}) {
        for (unsigned glyph = 0; glyph < codes_.size(); ++glyph)
            codes_[glyph] = static_cast<uint8_t>(glyph);
        return codes_;
    }
    for (unsigned glyph = 0; glyph < codes_.size(); ++glyph) {
        const uint8_t* lines = view.glyphs.data() + glyph * size_t{pc::FONT_SLOT_LINES};
        codes_[glyph] = shown_code(lines, height, static_cast<uint8_t>(glyph));
    }
    return codes_;
}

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
