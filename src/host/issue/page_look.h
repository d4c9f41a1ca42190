// How a page of viewed art looks on the VGA beyond its cells: the font it
// brings (or the ROM font its SAUCE record names) for font RAM, the palette
// it brings for the DAC, and 8-dot characters where SAUCE asks for them.
#pragma once

#include "art/art_view.h"
#include "program/page_looks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

constexpr int ROWS_80X50 = 50;
// 50 rows of a wider page would not fit in the 16 Ki cells of text memory.
constexpr int COLUMNS_80X50_MAX = 320;

// Whether a page is shown in 80x50 text: art drawn for it, when it fits
// the screen; taller, it is shown in 80x25, scrolling.
inline bool shown_in_80x50(bool drawn_for_80x50, int rows)
{
    return drawn_for_80x50 && rows <= ROWS_80X50;
}

// A look and the blocks it names; the blocks' places are set when they are
// laid among the images.
struct PageLookBlocks {
    cellview::PageLook look{};
    std::vector<uint8_t> font;    // look.font_height bytes a glyph, 256 or 512 glyphs
    std::vector<uint8_t> palette; // cellview::PALETTE_BYTES, or none

    bool any() const { return look.flags != 0; }
    bool own_font() const { return (look.flags & cellview::LOOK_OWN_FONT) != 0; }
    size_t bytes_in_paragraphs() const;
};

// The look of `art`, read from `file` (named `name` in the warnings):
// a font the program does not have is named in a warning and left out, so
// that the page shows in the VGA's font.
PageLookBlocks look_of(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                       const std::string& name, std::vector<std::string>& warnings);

// The fonts and palettes of the pages' looks (one a page, in page order)
// laid among `images` after what they hold, each from a paragraph of its
// own, and the look table that names them, counted from `first_segment`,
// the paragraph where the images are placed; an issue where no page has a
// look of its own has no table, and nothing is laid.
std::vector<cellview::PageLook> lay_looks(const std::vector<PageLookBlocks>& looks,
                                          std::vector<uint8_t>& images, uint16_t first_segment);

// Whether SAUCE's font name is the VGA's own 16-line font, or empty.
bool names_the_vga_font(const std::string& font_name);

} // namespace host::issue
