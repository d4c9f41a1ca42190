// How the VGA turns character cells into dots in text mode: the glyph of a
// character from the font planes, one line of it per scan line; eight dots
// a character, or nine with the ninth blank except on the line-graphics
// codes C0h-DFh, where it repeats the eighth; each dot lit in the cell's
// foreground colour or not in its background. With a font of 512 glyphs,
// attribute bit 3 picks the second 256.
//
// The screen renderer and the picture of a whole page both draw through
// this, so that a page and the screens it is shown on agree dot for dot.
// Pixels come as 8-bit red, green and blue, or as the text colour 0-15
// itself, for pictures that keep their palette apart.
#pragma once

#include "pc/vga.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pc {

constexpr unsigned MAX_CHARACTER_HEIGHT = 32;
constexpr unsigned MAX_FONT_GLYPHS = 512;
constexpr unsigned NINE_DOTS = 9;
constexpr unsigned EIGHT_DOTS = 8;

// A font as it lies in the font planes: `glyphs` (256 or 512) of `lines`
// bytes each (1-32), one byte per scan line, bit 7 the leftmost dot, each
// glyph `stride` bytes after the one before (0: right after it, as a font
// file holds them; font RAM gives every glyph a slot of 32).
struct TextFont {
    const uint8_t* bytes = nullptr;
    unsigned glyphs = 256;
    unsigned lines = 16;
    unsigned stride = 0;
};

// Everything that decides how a cell's dots look, the same for every cell
// of a picture.
struct TextLook {
    TextFont font;
    unsigned character_height = 16; // scan lines of a cell; those below the font's are blank
    unsigned dot_width = NINE_DOTS; // 8 or 9
    bool line_graphics = true;      // the ninth dot of C0h-DFh repeats the eighth
    std::array<Rgb, 16> colours{};  // each text colour as the DAC shows it, 6 bits a component
    // The font's bytes are known to be those of the look set last, so
    // that they need not be compared.
    bool same_font_bytes = false;
};

enum class PixelFormat {
    Rgb,        // three bytes a pixel
    TextColour, // one byte a pixel: the text colour 0-15
};

constexpr unsigned bytes_per_pixel(PixelFormat format)
{
    return format == PixelFormat::Rgb ? 3u : 1u;
}

// Some 64 KiB of tables: keep it off the stack, and keep it from frame to
// frame where the look changes little between them.
class TextPainter {
  public:
    TextPainter(const TextLook& look, PixelFormat format);

    // Draws in `look` from now on, rebuilding only the tables that what
    // changed feeds: the pixels of the colour pairs whose colours are new,
    // and the glyphs' dots where the font, the cell height or the
    // line-graphics rule differ. `look.font.bytes` is copied, not kept.
    void set_look(const TextLook& look);

    unsigned dot_width() const { return dot_width_; }
    unsigned character_height() const { return character_height_; }
    unsigned cell_bytes() const { return cell_bytes_; }

    // The glyph a character shows in a cell of foreground colour
    // `foreground` (attribute bits 0-3).
    unsigned glyph(uint8_t character, uint8_t foreground) const
    {
        return glyph_count_ > 256 && (foreground & 0x08) != 0 ? character + 256u : character;
    }

    // The dots of one line of a glyph, bit 8 the leftmost; bit 0 is the
    // ninth dot, left out of 8-dot text.
    uint16_t glyph_dots(unsigned glyph, unsigned line) const { return dots_[glyph][line]; }

    // The cursor's dots: eight lit, the ninth following the character's rule
    // as a glyph's would.
    uint16_t cursor_dots(uint8_t character) const;

    // Writes the pixels of `dots` in the colours of a cell to `out` and
    // returns where the next cell's go. Up to PAINT_OVERRUN bytes past the
    // cell are written too, and overwritten by the next cell.
    static constexpr unsigned PAINT_OVERRUN = 16;
    uint8_t* paint(uint8_t* out, uint8_t foreground, uint8_t background, uint16_t dots) const
    {
        // Read before the first store, which the compiler must assume may
        // change them.
        const unsigned group_bytes = group_bytes_;
        const unsigned cell_bytes = cell_bytes_;
        const DotGroup* groups = &groups_[(background * 16u + foreground) * GROUP_PATTERNS];
        std::memcpy(out, groups[dots >> 6].data(), sizeof(DotGroup));
        std::memcpy(out + group_bytes, groups[(dots >> 3) & 7u].data(), sizeof(DotGroup));
        std::memcpy(out + 2 * group_bytes, groups[dots & 7u].data(), sizeof(DotGroup));
        return out + cell_bytes;
    }

  private:
    static constexpr unsigned DOTS_PER_GROUP = 3;
    static constexpr unsigned GROUP_PATTERNS = 1u << DOTS_PER_GROUP;
    // The pixels of three dots side by side, padded so that one 16-byte
    // copy moves them, the next copy overwriting the padding.
    using DotGroup = std::array<uint8_t, 16>;

    bool ninth_dot_copies_eighth(unsigned character) const;
    void build_pairs(uint16_t colours_changed);
    void build_glyphs();

    PixelFormat format_;
    unsigned glyph_count_ = 256;
    unsigned character_height_ = 0;
    unsigned dot_width_ = NINE_DOTS;
    bool line_graphics_ = true;
    unsigned group_bytes_;
    unsigned cell_bytes_ = 0;
    std::array<Rgb, 16> colours_{};
    // The font drawn: `font_lines_` bytes of each of `font_glyphs_` glyphs,
    // packed.
    std::vector<uint8_t> font_;
    unsigned font_glyphs_ = 0;
    unsigned font_lines_ = 0;
    bool glyphs_built_ = false;
    // For every pair of text colours, background times 16 plus foreground,
    // and every pattern of three dots, their pixels.
    std::array<DotGroup, 256 * GROUP_PATTERNS> groups_;
    // The dots of every glyph line; filled in for the glyphs and lines a
    // cell can show, and read no further.
    std::array<std::array<uint16_t, MAX_CHARACTER_HEIGHT>, MAX_FONT_GLYPHS> dots_;
};

} // namespace pc
