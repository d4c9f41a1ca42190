// The picture of a whole page against the screens that show it: the same
// cells in text memory, drawn by the screen renderer, give the same pixels,
// in 80x25 and 80x50, with blink and with iCE colours; and what only a
// page can have (8-dot characters, 512 glyphs, its own palette and font
// height) drawn by the same rules.
#include "pc/bios_video.h"
#include "pc/page_picture.h"
#include "pc/renderer.h"
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned COLUMNS = pc::TEXT_COLUMNS;
constexpr uint8_t BLINK = 0x80;

// Cells that exercise every rule: letters, shades, the line-graphics codes
// whose ninth dot joins the next cell, blanks of every background, and
// attribute bit 7 on a quarter of them.
std::vector<uint16_t> mixed_cells(unsigned rows)
{
    std::vector<uint16_t> cells;
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned column = 0; column < COLUMNS; ++column) {
            const unsigned n = row * 7 + column * 13;
            const uint8_t characters[] = {0x41, 0xB1, 0xC4, 0xDB, static_cast<uint8_t>(0xC0 + n % 32u),
                                          0x20, 0x03, 0xDF};
            const uint8_t character = characters[(row + column) % 8];
            auto attribute = static_cast<uint8_t>(n % 0x80);
            if ((row * COLUMNS + column) % 4 == 1) attribute |= BLINK;
            cells.push_back(static_cast<uint16_t>(character | attribute << 8));
        }
    }
    return cells;
}

// The simulated VGA after a mode set, with `cells` (25 or 50 rows of them)
// in text memory from its start and the cursor off.
struct Screen {
    pc::Memory memory;
    pc::Vga vga;
    pc::BiosVideo bios;

    Screen(const std::vector<uint16_t>& cells, bool lines_50, bool blink)
    {
        bios.set_mode(0x03, memory, vga);
        if (lines_50) bios.load_8x8_font(memory, vga);
        vga.crtc[pc::CRTC_CURSOR_START] |= pc::CRTC_CURSOR_DISABLE;
        if (!blink) vga.attribute[pc::ATTR_MODE_CONTROL] &= static_cast<uint8_t>(~pc::ATTR_MODE_BLINK);
        for (size_t i = 0; i < cells.size(); ++i) {
            memory.text_memory()[i * 2] = static_cast<uint8_t>(cells[i]);
            memory.text_memory()[i * 2 + 1] = static_cast<uint8_t>(cells[i] >> 8);
        }
    }
};

TEST(PagePicture, a_page_the_size_of_the_screen_is_drawn_as_the_screen_shows_it)
{
    struct Case {
        const char* name;
        unsigned rows;
        bool lines_50;
        bool ice_colours;
        uint64_t frame; // of the screen: blinking cells shown in frames 0-15 of 32
    };
    const Case cases[] = {
        {"80x25, blink, shown phase", 25, false, false, 3},
        {"80x25, iCE colours", 25, false, true, 40},
        {"80x50, blink, shown phase", 50, true, false, 0},
        {"80x50, iCE colours", 50, true, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint16_t> cells = mixed_cells(c.rows);
        const Screen screen(cells, c.lines_50, !c.ice_colours);
        const pc::RgbImage shown = pc::render_screen(screen.vga, screen.memory, c.frame);
        const pc::RgbImage page =
            pc::render_page(pc::page_in_rom_font(COLUMNS, c.rows, cells, c.lines_50 ? 8 : 16, c.ice_colours));
        ASSERT_EQ(page.width, shown.width);
        ASSERT_EQ(page.height, shown.height);
        EXPECT_TRUE(page.rgb == shown.rgb);
    }
}

// Blink's hidden phase is never the page's: the page shows what blinks.
TEST(PagePicture, blinking_cells_are_drawn_in_their_shown_phase)
{
    const std::vector<uint16_t> cells(COLUMNS * 25, static_cast<uint16_t>(0x41 | (BLINK | 0x1E) << 8));
    const Screen screen(cells, false, true);
    const pc::RgbImage page = pc::render_page(pc::page_in_rom_font(COLUMNS, 25, cells, 16, false));
    EXPECT_TRUE(page.rgb == pc::render_screen(screen.vga, screen.memory, 0).rgb);
    EXPECT_FALSE(page.rgb == pc::render_screen(screen.vga, screen.memory, 16).rgb);
}

// A page of many rows is one picture, each row where the screen that
// starts at it shows it.
TEST(PagePicture, a_tall_page_is_its_screens_one_below_the_other)
{
    constexpr unsigned ROWS = 60;
    const std::vector<uint16_t> cells = mixed_cells(ROWS);
    const pc::RgbImage page = pc::render_page(pc::page_in_rom_font(COLUMNS, ROWS, cells, 16, true));
    ASSERT_EQ(page.height, ROWS * 16);
    for (unsigned top : {0u, 25u, 35u}) {
        SCOPED_TRACE(top);
        const std::vector<uint16_t> shown(cells.begin() + top * COLUMNS,
                                          cells.begin() + (top + 25) * COLUMNS);
        const Screen screen(shown, false, false);
        const pc::RgbImage picture = pc::render_screen(screen.vga, screen.memory, 0);
        const size_t line_bytes = size_t{page.width} * 3;
        EXPECT_EQ(0, std::memcmp(&page.rgb[top * 16 * line_bytes], picture.rgb.data(), picture.rgb.size()));
    }
}

pc::TextPage page_of(std::vector<uint16_t> cells, unsigned columns)
{
    return pc::page_in_rom_font(columns, static_cast<unsigned>(cells.size() / columns), std::move(cells), 16,
                                true);
}

// 8-dot text is 9-dot text without its ninth column, line-graphics codes
// included: their ninth dot is the one that goes.
TEST(PagePicture, eight_dot_characters_are_the_nine_dot_ones_without_the_ninth_column)
{
    const std::vector<uint16_t> cells = mixed_cells(4);
    pc::TextPage page = page_of(cells, COLUMNS);
    const pc::RgbImage nine = pc::render_page(page);
    page.dot_width = 8;
    const pc::RgbImage eight = pc::render_page(page);
    ASSERT_EQ(eight.width, COLUMNS * 8);
    ASSERT_EQ(eight.height, nine.height);
    for (unsigned y = 0; y < eight.height; ++y) {
        for (unsigned x = 0; x < eight.width; ++x) {
            const unsigned from = x / 8 * 9 + x % 8;
            ASSERT_EQ(0, std::memcmp(&eight.rgb[(size_t{y} * eight.width + x) * 3],
                                     &nine.rgb[(size_t{y} * nine.width + from) * 3], 3))
                << "x " << x << " y " << y;
        }
    }
}

// A font of 512 glyphs: attribute bit 3 picks the second 256, drawn in the
// same foreground. A page's own font height sets its rows' height; its
// palette sets every colour.
TEST(PagePicture, a_page_is_drawn_in_its_own_font_and_palette)
{
    constexpr unsigned LINES = 10;
    pc::TextPage page;
    page.columns = 2;
    page.rows = 1;
    page.cells = {0x0741, 0x0F41}; // 'A' in colour 7, then in colour 15 (bit 3 set)
    page.font_glyphs = 512;
    page.font_lines = LINES;
    page.font.assign(512 * LINES, 0x00);
    std::fill_n(&page.font[(256 + 0x41) * LINES], LINES, uint8_t{0xF0}); // the second 'A': left half lit
    for (uint8_t colour = 0; colour < 16; ++colour)
        page.palette[colour] = pc::Rgb{static_cast<uint8_t>(colour * 4), 0, 63};
    const pc::RgbImage image = pc::render_page(page);
    ASSERT_EQ(image.width, 18u);
    ASSERT_EQ(image.height, LINES);
    const auto red_at = [&image](unsigned x, unsigned y) {
        return image.rgb[(size_t{y} * image.width + x) * 3];
    };
    for (unsigned y = 0; y < LINES; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(red_at(0, y), 0) << "the first 'A' is the blank glyph of the first 256, in background 0";
        EXPECT_EQ(red_at(9, y), pc::eight_bit_intensity(60)) << "the second 'A' lit in colour 15";
        EXPECT_EQ(red_at(13, y), 0) << "and unlit on its right half";
    }
    EXPECT_EQ(image.rgb[2], 255) << "blue 63 of colour 0 at 8 bits";
}

} // namespace

namespace {

// Font RAM keeps each glyph in a slot of 32 lines; a font file packs them.
TEST(TextPainter, glyphs_in_slots_of_font_ram_draw_as_the_same_glyphs_packed)
{
    std::vector<uint8_t> slots(256 * 32, 0xAA); // what lies past each glyph is never drawn
    for (unsigned glyph = 0; glyph < 256; ++glyph)
        std::memcpy(&slots[glyph * 32], pc::font_8x16[glyph], 16);
    pc::TextLook packed;
    packed.font = pc::TextFont{&pc::font_8x16[0][0], 256, 16};
    pc::TextLook slotted = packed;
    slotted.font = pc::TextFont{slots.data(), 256, 16, 32};
    const auto from_file = std::make_unique<pc::TextPainter>(packed, pc::PixelFormat::TextColour);
    const auto from_ram = std::make_unique<pc::TextPainter>(slotted, pc::PixelFormat::TextColour);
    for (unsigned glyph = 0; glyph < 256; ++glyph) {
        for (unsigned line = 0; line < 16; ++line)
            ASSERT_EQ(from_ram->glyph_dots(glyph, line), from_file->glyph_dots(glyph, line))
                << glyph << ", " << line;
    }
    EXPECT_EQ(from_ram->glyph_dots(0xDB, 3), 0x1FF) << "the full block joins the next cell";
}

} // namespace
