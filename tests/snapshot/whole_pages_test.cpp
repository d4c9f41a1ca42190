// The page a whole picture is drawn from, as the viewer shows the art: its
// width, its font and palette where it brings them, 80x50 where it is
// shown so.
#include "host/snapshot/whole_pages.h"

#include "pc/bios_video.h"
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using cellview::ansi::ViewedArt;

ViewedArt art_of(int rows, int columns)
{
    ViewedArt art;
    art.image = cellview::ansi::CellImage(rows, columns);
    art.look.width = columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            art.image.set(row, column,
                          static_cast<uint16_t>((0x41 + column % 26) | (row + column) % 128 << 8));
    }
    return art;
}

// The page of art that came without a file of its own: no SAUCE record to
// name a font.
pc::TextPage page_of(const ViewedArt& art)
{
    std::vector<std::string> warnings;
    pc::TextPage page = host::page_of_art(art, {}, "art.ans", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return page;
}

TEST(WholePages, a_page_is_as_wide_and_as_tall_as_its_art)
{
    struct Case {
        int rows;
        int columns;
        int sauce_width;
        unsigned page_columns;
    };
    const Case cases[] = {
        {30, 80, 80, 80},     // as the converter reads most art
        {3, 80, 40, 40},      // SAUCE says 40: the rest of each row is never drawn
        {300, 160, 160, 160}, // a wide page, once the readers keep it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sauce_width);
        ViewedArt art = art_of(c.rows, c.columns);
        art.look.width = c.sauce_width;
        const pc::TextPage page = page_of(art);
        EXPECT_EQ(page.columns, c.page_columns);
        EXPECT_EQ(page.rows, static_cast<unsigned>(c.rows));
        ASSERT_EQ(page.cells.size(), size_t{page.columns} * page.rows);
        EXPECT_EQ(page.cells[page.columns + 5], art.image.at(1, 5));
        EXPECT_EQ(page.cells.back(), art.image.at(c.rows - 1, static_cast<int>(c.page_columns) - 1));
        EXPECT_EQ(page.font_lines, 16u);
        EXPECT_EQ(0, std::memcmp(page.font.data(), pc::font_8x16, sizeof pc::font_8x16));
        EXPECT_EQ(page.palette[6], pc::default_text_colour(6));
    }
}

TEST(WholePages, art_drawn_for_80x50_has_the_8_line_font_where_it_is_shown_in_80x50)
{
    for (int rows : {50, 51}) {
        SCOPED_TRACE(rows);
        ViewedArt art = art_of(rows, 80);
        art.look.lines_50 = true;
        const pc::TextPage page = page_of(art);
        EXPECT_EQ(page.font_lines, rows == 50 ? 8u : 16u) << "taller than 50 rows: shown in 80x25";
    }
}

TEST(WholePages, art_that_brings_its_font_and_palette_is_drawn_in_them)
{
    ViewedArt art = art_of(2, 80);
    art.image.set(0, 0, 0x0141); // 'A' in colour 1 on 0
    art.font = cellview::ansi::ArtFont{"own", 10, 512, std::vector<uint8_t>(512 * 10, 0x81)};
    art.palette = cellview::ansi::ArtPalette{};
    for (unsigned i = 0; i < art.palette->dac.size(); ++i)
        art.palette->dac[i] = static_cast<uint8_t>(i);
    const pc::TextPage page = page_of(art);
    EXPECT_EQ(page.font_lines, 10u);
    EXPECT_EQ(page.font_glyphs, 512u);
    EXPECT_EQ(page.font, art.font->bits);
    EXPECT_EQ(page.palette[5], (pc::Rgb{15, 16, 17}));
    const pc::RgbImage image = pc::render_page(page);
    EXPECT_EQ(image.height, 20u);
    // Every glyph of the font is 81h a line: the first and eighth dots lit.
    EXPECT_EQ(image.rgb[0], pc::eight_bit_intensity(3)) << "colour 1's red";
    EXPECT_EQ(image.rgb[3], pc::eight_bit_intensity(0)) << "colour 0's red";
}

// SAUCE's letter spacing of 8 is shown in 8-dot clocking, and so drawn.
TEST(WholePages, art_spaced_8_dots_a_letter_is_drawn_8_dots_wide)
{
    for (int spacing : {0, 8, 9}) {
        SCOPED_TRACE(spacing);
        ViewedArt art = art_of(2, 80);
        art.look.letter_spacing = spacing;
        const pc::TextPage page = page_of(art);
        EXPECT_EQ(page.dot_width, spacing == 8 ? 8u : 9u);
        EXPECT_EQ(pc::render_page(page).width, 80u * page.dot_width);
    }
}

// A reader that gives fewer bytes than its font's glyphs need leaves the
// rest blank rather than read past them.
TEST(WholePages, a_short_font_leaves_the_glyphs_it_lacks_blank)
{
    pc::TextPage page = pc::page_in_rom_font(2, 1, {0x0141, 0x01FF}, 16, false);
    page.font.assign(0x42 * 16, 0xFF); // glyphs 0-41h
    const pc::RgbImage image = pc::render_page(page);
    EXPECT_EQ(image.rgb[0], 0) << "'A', all lit, in colour 1: no red";
    EXPECT_EQ(image.rgb[2], pc::eight_bit_intensity(42)) << "'A' lit in blue";
    EXPECT_EQ(image.rgb[9 * 3 + 2], 0) << "glyph FFh lies past the font: background";
}

} // namespace
