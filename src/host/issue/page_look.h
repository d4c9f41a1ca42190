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

// A look and the blocks it names; the blocks' places are set when they are
// laid among the images.
struct PageLookBlocks {
    cellview::PageLook look{};
    std::vector<uint8_t> font;    // look.font_height bytes a glyph, 256 or 512 glyphs
    std::vector<uint8_t> palette; // cellview::PALETTE_BYTES, or none

    bool any() const { return look.flags != 0; }
    size_t bytes_in_paragraphs() const;
};

// The look of `art`, read from `file` (named `name` in the warnings):
// a font the program does not have is named in a warning and left out, so
// that the page shows in the VGA's font.
PageLookBlocks look_of(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                       const std::string& name, std::vector<std::string>& warnings);

// Whether SAUCE's font name is the VGA's own 16-line font, or empty.
bool names_the_vga_font(const std::string& font_name);

} // namespace host::issue
