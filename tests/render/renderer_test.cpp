// The VGA picture of the text state: glyphs, the ninth dot, colours, blink,
// scrolling, panning, 8-line cells and the cursor, checked pixel by pixel.
#include "pc/bios_video.h"
#include "pc/renderer.h"
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

namespace {

constexpr uint8_t CAPITAL_A = 0x41;

struct Pixel {
    uint8_t red, green, blue;
    bool operator==(const Pixel& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Pixel& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << int{p.red} << ", " << int{p.green} << ", " << int{p.blue} << ")";
}

// The BIOS palette in 8 bits: 6-bit 42 is 170, 21 is 85, 63 is 255.
constexpr Pixel BLACK{0, 0, 0};
constexpr Pixel BLUE{0, 0, 170};
constexpr Pixel GREEN{0, 170, 0};
constexpr Pixel RED{170, 0, 0};
constexpr Pixel MAGENTA{170, 0, 170};
constexpr Pixel LIGHT_GREY{170, 170, 170};
constexpr Pixel LIGHT_MAGENTA{255, 85, 255};
constexpr Pixel YELLOW{255, 255, 85};
constexpr Pixel WHITE{255, 255, 255};

// A VGA and text memory as the BIOS leaves them after setting mode 3, with
// the cursor switched off so that it covers nothing.
class Renderer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        bios_.set_mode(0x03, memory_, vga_);
        hide_cursor();
    }

    void put(unsigned row, unsigned column, uint8_t character, uint8_t attribute)
    {
        uint8_t* cell = memory_.text_memory() + (row * pc::TEXT_COLUMNS + column) * 2;
        cell[0] = character;
        cell[1] = attribute;
    }
    void fill_row(unsigned row, uint8_t character, uint8_t attribute)
    {
        for (unsigned column = 0; column < pc::TEXT_COLUMNS; ++column)
            put(row, column, character, attribute);
    }
    void switch_to_50_lines()
    {
        bios_.load_8x8_font(memory_, vga_);
        hide_cursor();
    }
    void hide_cursor() { vga_.crtc[pc::CRTC_CURSOR_START] |= pc::CRTC_CURSOR_DISABLE; }

    pc::RgbImage render(uint64_t frame = 0) const { return pc::render_screen(vga_, memory_, frame); }

    static Pixel at(const pc::RgbImage& image, unsigned x, unsigned y)
    {
        const uint8_t* p = &image.rgb[(size_t{y} * image.width + x) * 3];
        return Pixel{p[0], p[1], p[2]};
    }

    // Whether the cell at (row, column) shows `glyph` line by line, lit dots
    // in `foreground` and the rest, the ninth column included, in `background`.
    static ::testing::AssertionResult shows_glyph(const pc::RgbImage& image, unsigned top, unsigned left,
                                                  const uint8_t* glyph, unsigned lines, Pixel foreground,
                                                  Pixel background)
    {
        for (unsigned line = 0; line < lines; ++line) {
            for (unsigned dot = 0; dot < pc::CELL_WIDTH; ++dot) {
                const bool lit = dot < 8 && (glyph[line] >> (7 - dot)) & 1;
                const Pixel seen = at(image, left + dot, top + line);
                if (seen != (lit ? foreground : background)) {
                    return ::testing::AssertionFailure()
                           << "line " << line << " dot " << dot << " is " << seen;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    pc::Vga vga_;
    pc::Memory memory_;
    pc::BiosVideo bios_;
};

TEST_F(Renderer, mode_3_is_720_by_400_and_draws_a_glyph_from_the_16_line_font)
{
    put(0, 0, CAPITAL_A, 0x07);
    put(24, 79, CAPITAL_A, 0x1E);
    const pc::RgbImage image = render();
    ASSERT_EQ(image.width, 720u);
    ASSERT_EQ(image.height, 400u);
    ASSERT_EQ(image.rgb.size(), 720u * 400u * 3u);
    EXPECT_TRUE(shows_glyph(image, 0, 0, pc::font_8x16[CAPITAL_A], 16, LIGHT_GREY, BLACK));
    EXPECT_TRUE(shows_glyph(image, 384, 711, pc::font_8x16[CAPITAL_A], 16, YELLOW, BLUE));
}

TEST_F(Renderer, the_ninth_dot_repeats_the_eighth_only_for_line_graphics_when_enabled)
{
    struct Case {
        uint8_t character;
        bool line_graphics;
        bool ninth_copies_eighth;
    };
    const Case cases[] = {
        {0xC4, true, true},       // horizontal line
        {0xC0, true, true},       // first of the range
        {0xDF, true, true},       // last of the range
        {0xC4, false, false},     // the attribute controller says not to
        {CAPITAL_A, true, false}, // a letter
        {0xB2, true, false},      // dark shade: its eighth dot is lit, but it is outside the range
        {0xEC, true, false},      // infinity, past the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "character " << std::hex << int{c.character}
                                          << (c.line_graphics ? " with" : " without") << " line graphics");
        SetUp();
        vga_.attribute[pc::ATTR_MODE_CONTROL] = c.line_graphics ? 0x0C : 0x08;
        put(5, 10, c.character, 0x0F);
        const pc::RgbImage image = render();
        bool eighth_lit_somewhere = false;
        for (unsigned line = 0; line < 16; ++line) {
            const unsigned y = 5 * 16 + line;
            const Pixel eighth = at(image, 10 * 9 + 7, y);
            const Pixel ninth = at(image, 10 * 9 + 8, y);
            eighth_lit_somewhere = eighth_lit_somewhere || eighth == WHITE;
            EXPECT_EQ(ninth, c.ninth_copies_eighth ? eighth : BLACK) << "line " << line;
        }
        if (c.character != CAPITAL_A) {
            EXPECT_TRUE(eighth_lit_somewhere) << "the case shows nothing";
        }
    }
}

TEST_F(Renderer, colours_come_through_the_palette_registers_and_the_dac)
{
    put(0, 0, ' ', 0x50);
    EXPECT_EQ(at(render(), 4, 4), MAGENTA);

    vga_.dac[5] = pc::Rgb{21, 42, 63};
    EXPECT_EQ(at(render(), 4, 4), (Pixel{85, 170, 255}));

    // Palette register 5 sends colour 5 to DAC register 3Ch instead.
    vga_.attribute[5] = 0x3C;
    vga_.dac[0x3C] = pc::Rgb{63, 0, 21};
    EXPECT_EQ(at(render(), 4, 4), (Pixel{255, 0, 85}));

    // The colour select register supplies DAC index bits 6 and 7.
    vga_.attribute[0x14] = 0x04;
    vga_.dac[0x7C] = pc::Rgb{0, 63, 0};
    EXPECT_EQ(at(render(), 4, 4), (Pixel{0, 255, 0}));
}

TEST_F(Renderer, attribute_bit_7_blinks_the_foreground_or_brightens_the_background)
{
    put(0, 0, 0xDB, 0xDE); // full block, yellow on magenta, bit 7 set
    struct Case {
        bool blink_enabled;
        uint64_t frame;
        Pixel block;
        Pixel ninth_dot; // the background, line graphics being off
    };
    const Case cases[] = {
        {true, 0, YELLOW, MAGENTA},        {true, 15, YELLOW, MAGENTA}, {true, 16, MAGENTA, MAGENTA},
        {true, 31, MAGENTA, MAGENTA},      {true, 32, YELLOW, MAGENTA}, {false, 16, YELLOW, LIGHT_MAGENTA},
        {false, 0, YELLOW, LIGHT_MAGENTA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "blink " << c.blink_enabled << " frame " << c.frame);
        vga_.attribute[pc::ATTR_MODE_CONTROL] = c.blink_enabled ? 0x08 : 0x00;
        const pc::RgbImage image = render(c.frame);
        EXPECT_EQ(at(image, 3, 3), c.block);
        EXPECT_EQ(at(image, 8, 3), c.ninth_dot);
    }
}

TEST_F(Renderer, preset_row_scan_moves_the_picture_up_and_shows_part_of_row_25)
{
    put(0, 0, CAPITAL_A, 0x07);
    fill_row(24, ' ', 0x20);
    fill_row(25, ' ', 0x40);
    vga_.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8;
    const pc::RgbImage image = render();
    EXPECT_TRUE(shows_glyph(image, 0, 0, pc::font_8x16[CAPITAL_A] + 8, 8, LIGHT_GREY, BLACK));
    for (unsigned y : {376u, 391u})
        EXPECT_EQ(at(image, 100, y), GREEN) << "line " << y;
    for (unsigned y : {392u, 399u})
        EXPECT_EQ(at(image, 100, y), RED) << "line " << y;
}

TEST_F(Renderer, start_address_picks_the_first_cell_shown)
{
    put(1, 0, CAPITAL_A, 0x07);
    put(2, 40, CAPITAL_A, 0x1E);
    vga_.crtc[pc::CRTC_START_ADDRESS_LOW] = 80;
    EXPECT_TRUE(shows_glyph(render(), 0, 0, pc::font_8x16[CAPITAL_A], 16, LIGHT_GREY, BLACK));

    // 16 Ki cells from the start the count wraps to the first cell of text memory.
    vga_.crtc[pc::CRTC_START_ADDRESS_HIGH] = 0x3F;
    vga_.crtc[pc::CRTC_START_ADDRESS_LOW] = 0xD8; // 3FD8h: 40 cells before the wrap
    EXPECT_TRUE(shows_glyph(render(), 3 * 16, 0, pc::font_8x16[CAPITAL_A], 16, YELLOW, BLUE));
}

TEST_F(Renderer, pel_panning_in_9_dot_text_shifts_left_by_one_more_than_the_value_and_8_is_none)
{
    vga_.attribute[pc::ATTR_MODE_CONTROL] = 0x08; // no line graphics: the ninth dot of DB stays blank
    put(0, 1, 0xDB, 0x0F);                        // lit from x 9 to 16
    put(1, 0, 0xDB, 0x0C);                        // the cell after row 0's last, brought in by panning
    struct Case {
        uint8_t panning;
        unsigned shift;
    };
    const Case cases[] = {{8, 0}, {0, 1}, {3, 4}, {7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "panning " << int{c.panning});
        vga_.attribute[pc::ATTR_PEL_PANNING] = c.panning;
        const pc::RgbImage image = render();
        EXPECT_EQ(at(image, 8 - c.shift, 0), BLACK);
        EXPECT_EQ(at(image, 9 - c.shift, 0), WHITE);
        EXPECT_EQ(at(image, 16 - c.shift, 0), WHITE);
        EXPECT_EQ(at(image, 17 - c.shift, 0), BLACK);
        const Pixel light_red{255, 85, 85};
        EXPECT_EQ(at(image, 719, 0), c.shift == 0 ? BLACK : light_red);
        if (c.shift > 0) {
            EXPECT_EQ(at(image, 720 - c.shift, 0), light_red);
        }
    }
}

TEST_F(Renderer, the_50_line_mode_draws_8_line_cells_from_the_8x8_font)
{
    switch_to_50_lines();
    put(0, 0, CAPITAL_A, 0x07);
    put(49, 3, 0x9B, 0x0F); // the cent sign, borrowed into the 8x8 set
    const pc::RgbImage image = render();
    ASSERT_EQ(image.width, 720u);
    ASSERT_EQ(image.height, 400u);
    EXPECT_TRUE(shows_glyph(image, 0, 0, pc::font_8x8[CAPITAL_A], 8, LIGHT_GREY, BLACK));
    EXPECT_TRUE(shows_glyph(image, 392, 27, pc::font_8x8[0x9B], 8, WHITE, BLACK));
}

// Glyphs in which the VGA's fonts differ from other PC fonts: what a person
// who knows the VGA looks at first.
TEST_F(Renderer, glyphs_are_the_vgas_own_from_its_dotted_zero_to_its_8_line_dark_shade)
{
    constexpr uint8_t DOTTED_ZERO[] = {0x00, 0x00, 0x3C, 0x66, 0xC3, 0xC3, 0xDB, 0xDB,
                                       0xC3, 0xC3, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00};
    constexpr uint8_t HYPHEN_7_DOTS[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    constexpr uint8_t AT_FROM_LINE_3[] = {0x00, 0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xDE, 0xDE,
                                          0xDE, 0xDC, 0xC0, 0x7C, 0x00, 0x00, 0x00, 0x00};
    constexpr uint8_t UPPER_INTEGRAL[] = {0x00, 0x00, 0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18,
                                          0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
    constexpr uint8_t DARK_SHADE_8[] = {0xDB, 0x77, 0xDB, 0xEE, 0xDB, 0x77, 0xDB, 0xEE};
    constexpr uint8_t SLASHED_ZERO_8[] = {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00};
    constexpr uint8_t ONE_8[] = {0x30, 0x70, 0x30, 0x30, 0x30, 0x30, 0xFC, 0x00};
    struct Case {
        const char* what;
        bool fifty_lines;
        uint8_t character;
        const uint8_t* lines;
    };
    const Case cases[] = {
        {"zero, dotted in the middle", false, '0', DOTTED_ZERO},
        {"hyphen, 7 dots wide", false, '-', HYPHEN_7_DOTS},
        {"at sign, from line 3 down", false, '@', AT_FROM_LINE_3},
        {"upper integral, its hook 2 lines high", false, 0xF4, UPPER_INTEGRAL},
        {"8-line dark shade", true, 0xB2, DARK_SHADE_8},
        {"8-line zero, slashed", true, '0', SLASHED_ZERO_8},
        {"8-line one, its foot 6 dots wide", true, '1', ONE_8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.fifty_lines) switch_to_50_lines();
        put(2, 7, c.character, 0x1E);
        const unsigned height = c.fifty_lines ? 8 : 16;
        EXPECT_TRUE(shows_glyph(render(), 2 * height, 7 * 9, c.lines, height, YELLOW, BLUE));
    }
}

TEST_F(Renderer, the_cursor_covers_its_lines_in_the_cell_foreground_and_blinks_every_8_frames)
{
    struct Case {
        const char* what;
        uint8_t start, end;
        uint64_t frame;
        unsigned first_lit, last_lit; // last < first: nothing lit
    };
    const Case cases[] = {
        {"BIOS underline", 0x0D, 0x0E, 0, 13, 14},    {"still on at frame 7", 0x0D, 0x0E, 7, 13, 14},
        {"off for frames 8-15", 0x0D, 0x0E, 8, 1, 0}, {"on again at frame 16", 0x0D, 0x0E, 16, 13, 14},
        {"full block", 0x00, 0x0F, 0, 0, 15},         {"end past the cell", 0x0C, 0x1F, 0, 12, 15},
        {"disabled by bit 5", 0x2D, 0x0E, 0, 1, 0},   {"start after end", 0x0E, 0x0D, 0, 1, 0},
    };
    put(3, 5, ' ', 0x1E);
    vga_.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 3 * 80 + 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vga_.crtc[pc::CRTC_CURSOR_START] = c.start;
        vga_.crtc[pc::CRTC_CURSOR_END] = c.end;
        const pc::RgbImage image = render(c.frame);
        for (unsigned line = 0; line < 16; ++line) {
            const bool lit = line >= c.first_lit && line <= c.last_lit;
            for (unsigned dot : {0u, 4u, 7u})
                EXPECT_EQ(at(image, 5 * 9 + dot, 3 * 16 + line), lit ? YELLOW : BLUE) << "line " << line;
            EXPECT_EQ(at(image, 5 * 9 + 8, 3 * 16 + line), BLUE) << "ninth dot of a space, line " << line;
        }
        EXPECT_EQ(at(image, 4 * 9, 3 * 16 + 14), BLACK) << "the next cell has no cursor";
    }
}

// The cursor stands in for the glyph's eight dots, and the ninth dot
// follows the character's rule: it is lit under the cursor only where the
// ninth repeats the eighth.
TEST_F(Renderer, the_cursor_is_nine_dots_wide_only_on_line_graphics_codes)
{
    struct Case {
        uint8_t character;
        bool line_graphics;
        bool nine_wide;
    };
    const Case cases[] = {
        {0xC4, true, true},   // horizontal line
        {0xC0, true, true},   // first of the range, its eighth dot blank on the cursor lines
        {0xC4, false, false}, // line graphics off
        {0xB2, true, false},  // dark shade, just outside the range
        {CAPITAL_A, true, false},
    };
    vga_.crtc[pc::CRTC_CURSOR_START] = 0x0D;
    vga_.crtc[pc::CRTC_CURSOR_END] = 0x0E;
    vga_.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "character " << std::hex << int{c.character}
                                          << (c.line_graphics ? " with" : " without") << " line graphics");
        vga_.attribute[pc::ATTR_MODE_CONTROL] = c.line_graphics ? 0x0C : 0x08;
        put(0, 6, c.character, 0x1E);
        const pc::RgbImage image = render();
        for (unsigned line : {13u, 14u}) {
            for (unsigned dot = 0; dot < 8; ++dot)
                EXPECT_EQ(at(image, 6 * 9 + dot, line), YELLOW) << "line " << line << " dot " << dot;
            EXPECT_EQ(at(image, 6 * 9 + 8, line), c.nine_wide ? YELLOW : BLUE) << "line " << line;
        }
    }
}

TEST_F(Renderer, a_disabled_display_is_black)
{
    fill_row(0, 0xDB, 0x7F);
    vga_.display_enabled = false;
    const pc::RgbImage image = render();
    ASSERT_EQ(image.rgb.size(), 720u * 400u * 3u);
    for (uint8_t byte : image.rgb)
        ASSERT_EQ(byte, 0);
}

} // namespace

// A front end that shows every frame renders only what changed since the
// last one into the picture it keeps; the result must be the whole picture
// rendered afresh, and the part small where the change is.
TEST_F(Renderer, the_changed_area_rendered_into_the_last_picture_gives_the_new_picture)
{
    struct Case {
        const char* change;
        void (*apply)(pc::Vga&, pc::Memory&);
        pc::PictureArea area;
    };
    const Case cases[] = {
        {"one character",
         [](pc::Vga&, pc::Memory& m) { m.text_memory()[(3 * 80 + 10) * 2] = CAPITAL_A; },
         {90, 48, 99, 64}},
        {"a DAC entry only the bar uses",
         [](pc::Vga& v, pc::Memory&) {
             v.dac[5] = pc::Rgb{0, 40, 0};
         },
         {9 * 20, 16 * 7, 9 * 32, 16 * 8}},
        {"the preset row scan",
         [](pc::Vga& v, pc::Memory&) { v.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8; },
         {0, 0, 720, 400}},
        {"the start address",
         [](pc::Vga& v, pc::Memory&) { v.crtc[pc::CRTC_START_ADDRESS_LOW] = 80; },
         {0, 0, 720, 400}},
        {"nothing", [](pc::Vga&, pc::Memory&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        for (unsigned row = 0; row < 24; ++row)
            put(row, row % 7, static_cast<uint8_t>('a' + row), static_cast<uint8_t>(0x10 + row % 4));
        for (unsigned column = 20; column < 32; ++column)
            put(7, column, 'x', 0x5E);
        const pc::ScreenView before = pc::view_screen(vga_, memory_, 0);
        pc::RgbImage kept = render();
        c.apply(vga_, memory_);
        const pc::ScreenView now = pc::view_screen(vga_, memory_, 0);
        const pc::PictureArea area = pc::changed_area(before, now);
        EXPECT_EQ(area, c.area) << area.left << "," << area.top << " to " << area.right << "," << area.bottom;
        pc::render_area_into(now, area, kept);
        EXPECT_TRUE(kept.rgb == render().rgb);
    }
}

// A front end keeps one renderer from frame to frame, and with it the
// tables it paints from. Whatever a frame changes of the font, the colours
// or the cells' shape, what it renders must be the picture rendered
// afresh: each step below changes what the kept tables hold, in the order
// a run meets them (a page's own font and palette, the bar pulsing, the
// menu's ROM font and palette back).
TEST_F(Renderer, a_kept_renderer_draws_each_frame_as_a_fresh_one_after_its_font_or_colours_change)
{
    static const auto rings = [] {
        std::array<uint8_t, 26 * 16> glyphs{};
        for (unsigned line = 0; line < glyphs.size(); ++line)
            glyphs[line] = static_cast<uint8_t>(line % 16 < 2 || line % 16 > 13 ? 0xFF : 0x81 | line << 3);
        return glyphs;
    }();
    struct Step {
        const char* change;
        void (*apply)(pc::BiosVideo&, pc::Vga&, pc::Memory&);
    };
    const Step steps[] = {
        {"a page's own glyphs for a-z",
         [](pc::BiosVideo& b, pc::Vga& v, pc::Memory& m) {
             b.load_font(rings.data(), 26, 'a', 16, 0, false, m, v);
         }},
        {"a page's own palette",
         [](pc::BiosVideo&, pc::Vga& v, pc::Memory&) {
             for (unsigned entry = 0; entry < 64; ++entry)
                 v.dac[entry] = pc::Rgb{static_cast<uint8_t>(63 - entry), static_cast<uint8_t>(entry / 2), 9};
         }},
        {"the bar's colour alone",
         [](pc::BiosVideo&, pc::Vga& v, pc::Memory&) {
             v.dac[5] = pc::Rgb{0, 40, 0};
         }},
        {"a second map for attribute bit 3",
         [](pc::BiosVideo& b, pc::Vga& v, pc::Memory& m) {
             b.load_font(&pc::font_8x16[0][0], 256, 0, 16, 1, false, m, v);
             b.load_font(rings.data(), 26, 'A', 16, 1, false, m, v);
             v.sequencer[pc::SEQ_CHARACTER_MAP_SELECT] = 0x04;
         }},
        {"line graphics off",
         [](pc::BiosVideo&, pc::Vga& v, pc::Memory&) { v.attribute[pc::ATTR_MODE_CONTROL] &= ~0x04; }},
        {"8-dot characters",
         [](pc::BiosVideo&, pc::Vga& v, pc::Memory&) {
             v.sequencer[pc::SEQ_CLOCKING_MODE] |= pc::SEQ_CLOCKING_8_DOTS;
         }},
        {"8-line cells", [](pc::BiosVideo& b, pc::Vga& v, pc::Memory& m) { b.load_8x8_font(m, v); }},
        {"mode 3 again: the ROM font and palette",
         [](pc::BiosVideo& b, pc::Vga& v, pc::Memory& m) { b.set_mode(0x03, m, v); }},
    };
    const auto draw_cells = [this] {
        hide_cursor();
        for (unsigned row = 0; row < 25; ++row) {
            for (unsigned column = 0; column < 80; ++column)
                put(row, column, static_cast<uint8_t>("aBcD\xC4\xDB"[(row + column) % 6]),
                    static_cast<uint8_t>(row * 16 + column % 16));
        }
        for (unsigned column = 20; column < 32; ++column)
            put(7, column, 'x', 0x5E);
    };
    draw_cells();
    pc::ScreenRenderer renderer;
    pc::ScreenView shown = pc::view_screen(vga_, memory_, 0);
    pc::RgbImage kept;
    renderer.render_area_into(shown, pc::whole_picture(shown), kept);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(bios_, vga_, memory_);
        draw_cells();
        const pc::ScreenView now = pc::view_screen(vga_, memory_, 0);
        const pc::RgbImage fresh = render();
        ASSERT_FALSE(kept.width == fresh.width && kept.rgb == fresh.rgb) << "the step changes nothing shown";
        renderer.render_area_into(now, pc::changed_area(shown, now), kept);
        EXPECT_EQ(kept.width, fresh.width);
        EXPECT_TRUE(kept.rgb == fresh.rgb);
        shown = now;
    }
}
