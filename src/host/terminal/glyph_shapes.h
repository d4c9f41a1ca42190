// What a terminal front end needs to know of each character's picture in
// the VGA font: whether each half of the cell is one colour, and how much
// of the cell is lit.
#pragma once

#include <array>
#include <cstdint>

namespace host {

enum class HalfShade : uint8_t { Background, Foreground, Mixed };

struct GlyphShape {
    HalfShade upper = HalfShade::Background;
    HalfShade lower = HalfShade::Background;
    uint8_t coverage = 0; // lit dots, 0 (none) to 255 (all)
};

using GlyphShapeTable = std::array<GlyphShape, 256>;

// The shapes of the font the BIOS loads for a character height (8x8 up to
// eight lines, 8x16 above), worked out once per height.
class GlyphShapes {
  public:
    const GlyphShapeTable& for_height(unsigned character_height);

  private:
    unsigned height_ = 0;
    GlyphShapeTable shapes_{};
};

} // namespace host
