/*
 * Draws a page of text cells as pixels without running a machine. page_in_rom_font can build such
 * a page with a built-in font and the default colours. PagePicture turns a page into a painter and
 * a line buffer, then draws one scan line per call, and render_page collects those lines into a
 * whole RGB image.
 */
#include "pc/page_picture.h"

#include "pc/bios_video.h"
#include "pc/vga_fonts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pc {

namespace {

TextLook look_of(const TextPage& page, const std::vector<uint8_t>& font, unsigned glyphs, unsigned lines)
{
    TextLook look;
    look.font = TextFont{font.data(), glyphs, lines};
    look.character_height = lines;
    look.dot_width = page.dot_width;
    look.line_graphics = true; // as every text mode's mode control sets it
    look.colours = page.palette;
    return look;
}

} // namespace

TextPage page_in_rom_font(unsigned columns, unsigned rows, std::vector<uint16_t> cells, unsigned lines,
                          bool ice_colours)
{
    TextPage page;
    page.columns = columns;
    page.rows = rows;
    page.cells = std::move(cells);
    // Only two fonts are offered, so any height above the small one's, such as 14, gets the
    // 16-line font. The page records the font's height, not the requested one.
    const bool small_font = lines <= FONT_8X8_LINES;
    const uint8_t* glyphs = small_font ? &font_8x8[0][0] : &font_8x16[0][0];
    page.font_lines = small_font ? FONT_8X8_LINES : FONT_8X16_LINES;
    page.font.assign(glyphs, glyphs + FONT_GLYPHS * page.font_lines);
    for (uint8_t colour = 0; colour < page.palette.size(); ++colour)
        page.palette[colour] = default_text_colour(colour);
    page.ice_colours = ice_colours;
    return page;
}

// The page's font as the font planes would hold it: a font of fewer bytes
// than its glyphs need has blank glyphs past them. Rows the cells do not
// fill are not drawn.
PagePicture::PagePicture(const TextPage& page, PixelFormat format)
    : page_(page), format_(format),
      rows_(page.columns == 0
                ? 0
                : static_cast<unsigned>(std::min<size_t>(page.rows, page.cells.size() / page.columns)))
{
    // The glyph count is rounded to one of two sizes and the height is kept at one or more, since
    // draw_line divides by it.
    const unsigned glyphs = page.font_glyphs > 256 ? MAX_FONT_GLYPHS : 256;
    const unsigned lines = std::clamp(page.font_lines, 1u, MAX_CHARACTER_HEIGHT);
    std::vector<uint8_t> font(size_t{glyphs} * lines, 0);
    std::copy_n(page.font.begin(), std::min(page.font.size(), font.size()), font.begin());
    painter_ = std::make_unique<TextPainter>(look_of(page, font, glyphs, lines), format);
    // The painter may write past the last cell, so the buffer has slack that draw_line does not
    // copy out.
    line_.resize(size_t{page.columns} * painter_->cell_bytes() + TextPainter::PAINT_OVERRUN);
}

std::array<std::array<uint8_t, 3>, 16> PagePicture::colours() const
{
    std::array<std::array<uint8_t, 3>, 16> colours;
    for (unsigned colour = 0; colour < colours.size(); ++colour) {
        const Rgb six_bit = page_.palette[colour];
        colours[colour] = {eight_bit_intensity(six_bit.red), eight_bit_intensity(six_bit.green),
                           eight_bit_intensity(six_bit.blue)};
    }
    return colours;
}

void PagePicture::draw_line(unsigned y, uint8_t* out) const
{
    const unsigned row = y / painter_->character_height();
    const unsigned line = y % painter_->character_height();
    // Without ice colours the top attribute bit is left out of the background: 9Fh gives
    // background 1, and with them 9.
    const uint8_t background_mask = page_.ice_colours ? 0x0F : 0x07;
    const uint16_t* cells = &page_.cells[size_t{row} * page_.columns];
    uint8_t* at = line_.data();
    for (unsigned column = 0; column < page_.columns; ++column) {
        const uint8_t character = static_cast<uint8_t>(cells[column]);
        const uint8_t attribute = static_cast<uint8_t>(cells[column] >> 8);
        const uint8_t foreground = attribute & 0x0F;
        const uint8_t background = (attribute >> 4) & background_mask;
        at = painter_->paint(at, foreground, background,
                             painter_->glyph_dots(painter_->glyph(character, foreground), line));
    }
    // Painting into line_ first means `out` needs room for line_bytes() only, without the overrun.
    std::memcpy(out, line_.data(), line_bytes());
}

RgbImage render_page(const TextPage& page)
{
    const PagePicture picture(page, PixelFormat::Rgb);
    RgbImage image;
    image.width = picture.width();
    image.height = picture.height();
    image.rgb.resize(size_t{image.height} * picture.line_bytes());
    for (unsigned y = 0; y < image.height; ++y)
        picture.draw_line(y, &image.rgb[size_t{y} * picture.line_bytes()]);
    return image;
}

} // namespace pc
