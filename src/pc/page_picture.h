// The picture of a whole page of text as the VGA draws it, as if the screen
// were as wide and as tall as the page: its cells in its font, dot width
// and palette, every row at once. Blinking cells are drawn in their shown
// phase; with iCE colours attribute bit 7 brightens the background
// instead. No cursor, no border.
//
// Drawn line by line, so that a page of any height is drawn in little
// memory: a caller that writes a picture out takes each line as it comes.
#pragma once

#include "pc/renderer.h"
#include "pc/text_painter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pc {

// A page as it would lie in text memory, with the font, palette and dot
// clock it is shown with.
struct TextPage {
    unsigned columns = TEXT_COLUMNS;
    unsigned rows = 0;
    std::vector<uint16_t> cells;    // row after row, character in the low byte, attribute in the high
    std::vector<uint8_t> font;      // font_glyphs glyphs of font_lines bytes each
    unsigned font_glyphs = 256;     // 256 or 512
    unsigned font_lines = 16;       // 1-32: the page's character height too
    std::array<Rgb, 16> palette{};  // the DAC colour of each text colour, 6 bits a component
    unsigned dot_width = NINE_DOTS; // 8 or 9
    bool ice_colours = false;       // attribute bit 7 brightens the background; else it blinks
};

// The page's rows in the VGA ROM font of `lines` (16 or 8) lines and the
// BIOS's default palette, 9-dot: how text mode 3 shows it.
TextPage page_in_rom_font(unsigned columns, unsigned rows, std::vector<uint16_t> cells, unsigned lines,
                          bool ice_colours);

// Draws from `page`, which must outlive it.
class PagePicture {
  public:
    PagePicture(const TextPage& page, PixelFormat format);

    unsigned width() const { return page_.columns * painter_->dot_width(); }
    unsigned height() const { return rows_ * painter_->character_height(); }
    unsigned line_bytes() const { return width() * bytes_per_pixel(format_); }
    PixelFormat format() const { return format_; }
    // Each pixel's colour where the format is TextColour: the palette at 8 bits.
    std::array<std::array<uint8_t, 3>, 16> colours() const;

    // Writes scan line `y` (0 to height - 1) to `out`, line_bytes() bytes.
    void draw_line(unsigned y, uint8_t* out) const;

  private:
    const TextPage& page_;
    PixelFormat format_;
    unsigned rows_;
    std::unique_ptr<TextPainter> painter_;
    mutable std::vector<uint8_t> line_; // a line with room for the painter's overrun
};

// The whole picture at once, in 8-bit RGB.
RgbImage render_page(const TextPage& page);

} // namespace pc
