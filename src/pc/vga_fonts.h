// The VGA's character sets for code page 437: what the BIOS loads into the
// font planes for 16-line text (80x25), on request for 14-line text (the
// EGA's 80x25) and for 8-line text (80x50). One
// byte per scan line, bit 7 the leftmost of the eight dots. The tables are
// taken at build time from a VGA BIOS ROM image.
#pragma once

#include <cstdint>

namespace pc {

constexpr unsigned FONT_GLYPHS = 256;
constexpr unsigned FONT_8X16_LINES = 16;
constexpr unsigned FONT_8X14_LINES = 14;
constexpr unsigned FONT_8X8_LINES = 8;

extern const uint8_t font_8x16[FONT_GLYPHS][FONT_8X16_LINES];
extern const uint8_t font_8x14[FONT_GLYPHS][FONT_8X14_LINES];
extern const uint8_t font_8x8[FONT_GLYPHS][FONT_8X8_LINES];

} // namespace pc
