/*
 * Builds the two lookup tables text cells are painted from: the pixels of three neighbouring dots
 * for a pair of colours, and the nine dots of a glyph line. set_look compares the new look with
 * the stored one and calls build_pairs or build_glyphs only for what differs. The inline paint
 * then cuts a line's dots into three groups and copies their pixels. Both builders read the member
 * copies of colours and font, which must therefore be stored before they run.
 */
#include "pc/text_painter.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

constexpr uint8_t FIRST_LINE_GRAPHIC = 0xC0;
constexpr uint8_t LAST_LINE_GRAPHIC = 0xDF;
constexpr unsigned ALL_EIGHT_DOTS = 0xFF;
constexpr uint16_t ALL_COLOURS = 0xFFFF;

// Eight dots of a character line widened to nine, bit 8 the leftmost.
uint16_t nine_dots(unsigned eight, bool copy_eighth)
{
    return static_cast<uint16_t>(eight << 1 | (copy_eighth ? eight & 1u : 0u));
}

} // namespace

TextPainter::TextPainter(const TextLook& look, PixelFormat format)
    : format_(format), group_bytes_(DOTS_PER_GROUP * bytes_per_pixel(format))
{
    // With the colours stored and all pairs built here, set_look finds no colour changed and does
    // not build them again. It still builds the glyph dots, because glyphs_built_ starts false.
    colours_ = look.colours;
    build_pairs(ALL_COLOURS);
    set_look(look);
}

void TextPainter::set_look(const TextLook& look)
{
    dot_width_ = look.dot_width == EIGHT_DOTS ? EIGHT_DOTS : NINE_DOTS;
    // In 8-dot text the step is one pixel short of the three groups painted, so the next cell
    // overwrites the ninth dot: in Rgb, 27 bytes of dots but a step of 24.
    cell_bytes_ = dot_width_ * bytes_per_pixel(format_);

    uint16_t colours_changed = 0;
    for (unsigned colour = 0; colour < colours_.size(); ++colour) {
        if (!(look.colours[colour] == colours_[colour])) colours_changed |= 1u << colour;
    }
    colours_ = look.colours;
    if (colours_changed != 0) build_pairs(colours_changed);

    const unsigned glyph_count = look.font.glyphs > 256 ? MAX_FONT_GLYPHS : 256;
    const unsigned height = std::min(look.character_height, MAX_CHARACTER_HEIGHT);
    const unsigned font_lines =
        look.font.bytes == nullptr ? 0 : std::min(look.font.lines, MAX_CHARACTER_HEIGHT);
    // A null font counts as no glyphs, so nothing is read through the pointer and build_glyphs
    // makes all dots blank.
    const unsigned font_glyphs = look.font.bytes == nullptr ? 0 : std::min(look.font.glyphs, MAX_FONT_GLYPHS);
    const size_t stride = look.font.stride != 0 ? look.font.stride : font_lines;
    // Sizes are compared before bytes: font_ is packed for the old counts, so the loop below may
    // index it only when the new ones match.
    bool same = glyphs_built_ && glyph_count == glyph_count_ && height == character_height_ &&
                look.line_graphics == line_graphics_ && font_glyphs == font_glyphs_ &&
                font_lines == font_lines_;
    for (unsigned glyph = 0; same && !look.same_font_bytes && glyph < font_glyphs; ++glyph)
        same = std::memcmp(&font_[glyph * font_lines], &look.font.bytes[glyph * stride], font_lines) == 0;
    if (same) return;

    glyph_count_ = glyph_count;
    character_height_ = height;
    line_graphics_ = look.line_graphics;
    font_glyphs_ = font_glyphs;
    font_lines_ = font_lines;
    glyphs_built_ = true;
    // With 16 lines in slots of 32, glyph 65 moves from offset 2080 to 1040.
    font_.resize(size_t{font_glyphs} * font_lines);
    for (unsigned glyph = 0; glyph < font_glyphs; ++glyph)
        std::memcpy(&font_[glyph * font_lines], &look.font.bytes[glyph * stride], font_lines);
    build_glyphs();
}

// The pixels of every pattern of three dots for each pair of colours that
// holds one of `colours_changed`.
void TextPainter::build_pairs(uint16_t colours_changed)
{
    const bool rgb = format_ == PixelFormat::Rgb;
    std::array<std::array<uint8_t, 3>, 16> pixels;
    for (unsigned colour = 0; colour < pixels.size(); ++colour) {
        const Rgb six_bit = colours_[colour];
        pixels[colour] =
            rgb ? std::array<uint8_t, 3>{eight_bit_intensity(six_bit.red), eight_bit_intensity(six_bit.green),
                                         eight_bit_intensity(six_bit.blue)}
                : std::array<uint8_t, 3>{static_cast<uint8_t>(colour), 0, 0};
    }
    for (unsigned pair = 0; pair < 256; ++pair) {
        const unsigned foreground_colour = pair & 0x0F;
        const unsigned background_colour = pair >> 4;
        // One changed colour leaves 31 of the 256 pairs to rebuild: 16 as foreground, 16 as
        // background, less the pair counted twice.
        if (((colours_changed >> foreground_colour) & 1u) == 0 &&
            ((colours_changed >> background_colour) & 1u) == 0)
            continue;
        const auto& foreground = pixels[foreground_colour];
        const auto& background = pixels[background_colour];
        for (unsigned pattern = 0; pattern < GROUP_PATTERNS; ++pattern) {
            uint8_t* at = groups_[pair * GROUP_PATTERNS + pattern].data();
            for (unsigned dot = 0; dot < DOTS_PER_GROUP; ++dot) {
                // The highest pattern bit is the leftmost dot: pattern 6, binary 110, gives two
                // foreground dots, then one of background.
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
}

// The dots of every line a cell shows of every glyph; lines below the
// font's, and glyphs past it, blank.
void TextPainter::build_glyphs()
{
    for (unsigned glyph = 0; glyph < glyph_count_; ++glyph) {
        // The code range is tested within each map, so glyph 1C4h follows the rule of character
        // C4h.
        const bool copy_eighth = ninth_dot_copies_eighth(glyph % 256);
        for (unsigned line = 0; line < character_height_; ++line) {
            const bool drawn = glyph < font_glyphs_ && line < font_lines_;
            const unsigned eight = drawn ? font_[glyph * font_lines_ + line] : 0u;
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
