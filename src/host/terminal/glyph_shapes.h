// What a terminal front end needs to know of each character's picture in
// the VGA font: whether each half of the cell is one colour, and how much
// of the cell is lit; and, since a terminal cannot load a font, which
// character of the VGA font shows each glyph of font RAM.
#pragma once

#include "pc/screen_view.h"

#include <array>
#include <cstdint>
#include <vector>

namespace host {

enum class HalfShade : uint8_t { Background, Foreground, Mixed };

struct GlyphShape {
    HalfShade upper = HalfShade::Background;
    HalfShade lower = HalfShade::Background;
    uint8_t coverage = 0; // lit dots, 0 (none) to 255 (all)
};

using GlyphShapeTable = std::array<GlyphShape, 256>;
// For each glyph of a view (pc::VIEW_GLYPHS of them), the VGA font's
// character that shows it.
using ShownCodes = std::array<uint8_t, pc::VIEW_GLYPHS>;

// The shapes of the font the BIOS loads for a character height (8x8 up to
// eight lines, 8x16 above), worked out once per height.
class GlyphShapes {
  public:
    const GlyphShapeTable& for_height(unsigned character_height);

    // Each glyph of `view` as a character of the VGA's ROM font: itself
    // where font RAM holds the ROM's glyph (the 8x8, 8x14 or 8x16 one of
    // the cell height), else the ROM character nearest to it by its dots,
    // else, where none is near, the blank, half block or full block its
    // two halves' shades give. Worked out again only when the glyphs or
    // the cell height change.
    const ShownCodes& shown_codes(const pc::ScreenView& view);

  private:
    unsigned height_ = 0;
    GlyphShapeTable shapes_{};
    unsigned codes_height_ = 0;
    pc::ViewGlyphs codes_glyphs_;
    ShownCodes codes_{};
};

} // namespace host
