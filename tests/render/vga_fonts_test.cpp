// The character sets taken from the VGA BIOS hold code page 437.
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint8_t CAPITAL_A = 0x41;

bool glyph_is(const uint8_t* glyph, std::initializer_list<uint8_t> lines)
{
    return std::memcmp(glyph, lines.begin(), lines.size()) == 0;
}

TEST(VgaFonts, the_16_line_set_holds_code_page_437_in_order)
{
    EXPECT_TRUE(glyph_is(pc::font_8x16[CAPITAL_A], {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6,
                                                    0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}));
    for (unsigned line = 0; line < pc::FONT_8X16_LINES; ++line) {
        EXPECT_EQ(pc::font_8x16[0x20][line], 0x00) << "space, line " << line;
        EXPECT_EQ(pc::font_8x16[0xDB][line], 0xFF) << "full block, line " << line;
        EXPECT_EQ(pc::font_8x16[0xB3][line], 0x18) << "vertical line, line " << line;
    }
}

// Sets for other code pages put other letters and signs where 437 has the
// cent sign, the yen sign and the right guillemet.
TEST(VgaFonts, the_8_line_set_has_code_page_437s_cent_yen_and_guillemet)
{
    EXPECT_TRUE(glyph_is(pc::font_8x8[0x9B], {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}));
    EXPECT_TRUE(glyph_is(pc::font_8x8[0x9D], {0xCC, 0xCC, 0x78, 0xFC, 0x30, 0xFC, 0x30, 0x30}));
    EXPECT_TRUE(glyph_is(pc::font_8x8[0xAF], {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}));
    EXPECT_TRUE(glyph_is(pc::font_8x8[CAPITAL_A], {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
    for (unsigned line = 0; line < pc::FONT_8X8_LINES; ++line)
        EXPECT_EQ(pc::font_8x8[0xDB][line], 0xFF) << "full block, line " << line;
}

} // namespace
