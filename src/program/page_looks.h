// The look table, beside the item table: for each entry whether its page
// brings a look of its own (a font for font RAM, a palette for the DAC,
// 8-dot characters) and where its font and palette lie. The fonts and
// palettes are blocks of their own among the images, each starting a
// paragraph. An entry with no flags is shown in the ROM font and the
// default palette, in 9-dot characters, as the shipped pages are.
#pragma once

#include "platform/platform.h"

#include <stdint.h>

namespace cellview {

constexpr uint8_t LOOK_OWN_FONT = 0x01;    // `font` holds the glyphs to load
constexpr uint8_t LOOK_512_GLYPHS = 0x02;  // 512 of them: attribute bit 3 picks the second 256
constexpr uint8_t LOOK_OWN_PALETTE = 0x04; // `palette` holds the 16 colours to load
constexpr uint8_t LOOK_8_DOTS = 0x08;      // 8-dot characters, 640 dots a line

constexpr uint8_t PALETTE_COLOURS = 16;
constexpr uint8_t PALETTE_BYTES = PALETTE_COLOURS * 3;
constexpr uint8_t DEFAULT_CELL_HEIGHT = 16;

struct __attribute__((packed)) PageLook {
    uint8_t flags;       // LOOK_ bits; 0: the page has no look of its own
    uint8_t font_height; // scan lines a glyph, 1-32; the cell height while the page is open
    FarPointer font;     // glyph after glyph, font_height bytes each, bit 7 the leftmost dot
    FarPointer palette;  // the 16 text colours in order, red, green and blue at 6 bits each
};

} // namespace cellview
