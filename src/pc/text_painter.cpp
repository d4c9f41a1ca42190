#include "pc/text_painter.h"

#include <cstring>

namespace pc {

namespace {

constexpr uint8_t FIRST_LINE_GRAPHIC = 0xC0;
constexpr uint8_t LAST_LINE_GRAPHIC = 0xDF;
constexpr unsigned ALL_EIGHT_DOTS = 0xFF;

// Eight dots of a character line widened to nine, bit 8 the leftmost.
uint16_t nine_dots(unsigned eight, bool copy_eighth)
{
    return static_cast<uint16_t>(eight << 1 | (copy_eighth ? eight & 1u : 0u));
}

} // namespace

TextPainter::TextPainter(const TextLook& look, PixelFormat format)
    : glyph_count_(look.font.glyphs > 256 ? MAX_FONT_GLYPHS : 256),
      character_height_(look.character_height < MAX_CHARACTER_HEIGHT ? look.character_height
                                                                     : MAX_CHARACTER_HEIGHT),
      dot_width_(look.dot_width == EIGHT_DOTS ? EIGHT_DOTS : NINE_DOTS), line_graphics_(look.line_graphics),
      group_bytes_(DOTS_PER_GROUP * bytes_per_pixel(format)),
      cell_bytes_(dot_width_ * bytes_per_pixel(format))
{
    const bool rgb = format == PixelFormat::Rgb;
    std::array<std::array<uint8_t, 3>, 16> pixels;
    for (unsigned colour = 0; colour < pixels.size(); ++colour) {
        const Rgb six_bit = look.colours[colour];
        pixels[colour] =
            rgb ? std::array<uint8_t, 3>{eight_bit_intensity(six_bit.red), eight_bit_intensity(six_bit.green),
                                         eight_bit_intensity(six_bit.blue)}
                : std::array<uint8_t, 3>{static_cast<uint8_t>(colour), 0, 0};
    }
    for (unsigned pair = 0; pair < 256; ++pair) {
        const auto& foreground = pixels[pair & 0x0F];
        const auto& background = pixels[pair >> 4];
        for (unsigned pattern = 0; pattern < GROUP_PATTERNS; ++pattern) {
            uint8_t* at = groups_[pair * GROUP_PATTERNS + pattern].data();
            for (unsigned dot = 0; dot < DOTS_PER_GROUP; ++dot) {
                const bool lit = (pattern >> (DOTS_PER_GROUP - 1 - dot)) & 1u;
                const auto& colour = lit ? foreground : background;
                *at++ = colour[0];
                if (rgb) {
                    *at++ = colour[1];
                    *at++ = colour[2];
                }
            }
        }
    }

    const unsigned font_lines = look.font.bytes == nullptr ? 0 : look.font.lines;
    const unsigned font_glyphs = look.font.bytes == nullptr ? 0 : look.font.glyphs;
    const size_t stride = look.font.stride != 0 ? look.font.stride : font_lines;
    for (unsigned glyph = 0; glyph < glyph_count_; ++glyph) {
        const bool copy_eighth = ninth_dot_copies_eighth(glyph % 256);
        for (unsigned line = 0; line < character_height_; ++line) {
            const bool drawn = glyph < font_glyphs && line < font_lines;
            const unsigned eight = drawn ? look.font.bytes[glyph * stride + line] : 0u;
            dots_[glyph][line] = nine_dots(eight, copy_eighth);
        }
    }
}

// With line graphics on, the ninth dot of the codes C0h-DFh repeats the
// eighth, so that their lines join the next cell's; every other ninth dot
// is background.
bool TextPainter::ninth_dot_copies_eighth(unsigned character) const
{
    return line_graphics_ && character >= FIRST_LINE_GRAPHIC && character <= LAST_LINE_GRAPHIC;
}

uint16_t TextPainter::cursor_dots(uint8_t character) const
{
    return nine_dots(ALL_EIGHT_DOTS, ninth_dot_copies_eighth(character));
}

} // namespace pc
