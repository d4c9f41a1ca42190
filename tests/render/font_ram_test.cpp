// Font RAM as a program reaches it: through the sequencer and graphics
// controller at A000:0000, through the BIOS font loads, the character map
// select and 8-dot clocking, each seen in the picture. Ports and BIOS
// functions are written as raw numbers, as a program's code has them.
#include "pc/machine.h"
#include "pc/renderer.h"
#include "pc/screen_view.h"
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr uint8_t CAPITAL_A = 0x41;
constexpr uint16_t FONT_SEGMENT = 0x3000;

// A glyph no ROM font has: every line a different pattern.
std::vector<uint8_t> striped_glyph(unsigned height)
{
    std::vector<uint8_t> lines(height);
    for (unsigned line = 0; line < height; ++line)
        lines[line] = static_cast<uint8_t>(0x81 | line << 2);
    return lines;
}

class FontRam : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // No cursor over the cells looked at.
        machine_.port_write(0x3D4, 0x0A);
        machine_.port_write(0x3D5, 0x20);
    }

    void put(unsigned row, unsigned column, uint8_t character, uint8_t attribute)
    {
        const uint16_t offset = static_cast<uint16_t>((row * 80 + column) * 2);
        machine_.write_byte({0xB800, offset}, character);
        machine_.write_byte({0xB800, static_cast<uint16_t>(offset + 1)}, attribute);
    }
    void sequencer(uint8_t index, uint8_t value)
    {
        machine_.port_write(0x3C4, index);
        machine_.port_write(0x3C5, value);
    }
    void graphics(uint8_t index, uint8_t value)
    {
        machine_.port_write(0x3CE, index);
        machine_.port_write(0x3CF, value);
    }
    // What a font load does around its writes: plane 2 alone, sequential,
    // at A000h; then back to odd/even text at B800h.
    void map_plane_2()
    {
        sequencer(0x02, 0x04);
        sequencer(0x04, 0x07);
        graphics(0x04, 0x02);
        graphics(0x05, 0x00);
        graphics(0x06, 0x04);
    }
    void map_text()
    {
        sequencer(0x02, 0x03);
        sequencer(0x04, 0x03);
        graphics(0x04, 0x00);
        graphics(0x05, 0x10);
        graphics(0x06, 0x0E);
    }
    // A user font of `height` lines, one glyph per character from `first`,
    // through AX=1110h (or 1100h) from FONT_SEGMENT:0000.
    void load_user_font(const std::vector<uint8_t>& glyphs, unsigned height, unsigned count, unsigned first,
                        unsigned block, bool set_height = true)
    {
        machine_.load({FONT_SEGMENT, 0}, glyphs.data(), glyphs.size());
        pc::Registers r;
        r.ax = set_height ? 0x1110 : 0x1100;
        r.bx = static_cast<uint16_t>(height << 8 | block);
        r.cx = static_cast<uint16_t>(count);
        r.dx = static_cast<uint16_t>(first);
        r.es = FONT_SEGMENT;
        r.bp = 0;
        machine_.bios_video(r);
    }

    pc::RgbImage render() const { return pc::render_screen(machine_.vga(), machine_.memory(), 0); }

    // Whether the `width`-dot cell at (top, left) shows `lines` in white on
    // black (attribute 0Fh or 07h's grey: any lit dot counts).
    static ::testing::AssertionResult shows(const pc::RgbImage& image, unsigned top, unsigned left,
                                            const uint8_t* lines, unsigned height, unsigned width = 9)
    {
        for (unsigned line = 0; line < height; ++line) {
            for (unsigned dot = 0; dot < width; ++dot) {
                const bool lit = dot < 8 && (lines[line] >> (7 - dot)) & 1;
                const uint8_t red = image.rgb[((top + line) * size_t{image.width} + left + dot) * 3];
                if ((red != 0) != lit)
                    return ::testing::AssertionFailure() << "line " << line << " dot " << dot << " differs";
            }
        }
        return ::testing::AssertionSuccess();
    }

    pc::Machine machine_;
};

TEST_F(FontRam, a_glyph_written_at_a000_through_the_sequencer_and_graphics_controller_is_drawn)
{
    const std::vector<uint8_t> glyph = striped_glyph(16);
    map_plane_2();
    for (unsigned line = 0; line < glyph.size(); ++line)
        machine_.write_byte({0xA000, static_cast<uint16_t>(CAPITAL_A * 32 + line)}, glyph[line]);
    EXPECT_EQ(machine_.read_byte({0xA000, CAPITAL_A * 32 + 3}), glyph[3]) << "read back through read map 2";
    map_text();
    // Text memory is where it was, and A000h is plain memory again.
    put(0, 0, CAPITAL_A, 0x07);
    put(0, 1, 'B', 0x07);
    machine_.write_byte({0xA000, 0}, 0x5A);
    EXPECT_EQ(machine_.vga().font_ram[0], 0x00);

    const pc::RgbImage image = render();
    EXPECT_TRUE(shows(image, 0, 0, glyph.data(), 16));
    EXPECT_TRUE(shows(image, 0, 9, pc::font_8x16[0x42], 16)) << "the other glyphs stay the ROM's";
}

TEST_F(FontRam, writes_at_a000_miss_font_ram_unless_plane_2_alone_is_mapped_there)
{
    struct Case {
        const char* what;
        uint8_t index_port;
        uint8_t index;
        uint8_t value;
    };
    const Case cases[] = {
        {"map mask planes 0 and 1", 0xC4, 0x02, 0x03},
        {"odd/even addressing", 0xC4, 0x04, 0x03},
        {"memory at B800h", 0xCE, 0x06, 0x0E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map_plane_2();
        machine_.port_write(static_cast<uint16_t>(0x300 | c.index_port), c.index);
        machine_.port_write(static_cast<uint16_t>(0x301 | c.index_port), c.value);
        machine_.write_byte({0xA000, 0x10}, 0xAA);
        EXPECT_EQ(machine_.vga().font_ram[0x10], 0x00);
    }
    EXPECT_EQ(machine_.unknown_port_accesses(), 0u);
}

TEST_F(FontRam, a_user_font_of_another_height_gives_the_rows_400_scan_lines_hold)
{
    struct Case {
        unsigned height;
        unsigned rows;
    };
    for (const Case c : {Case{14, 28}, Case{8, 50}, Case{10, 40}, Case{19, 21}, Case{32, 12}, Case{16, 25}}) {
        SCOPED_TRACE(c.height);
        machine_.reset();
        SetUp();
        const std::vector<uint8_t> glyph = striped_glyph(c.height);
        load_user_font(glyph, c.height, 1, CAPITAL_A, 0);
        const pc::Vga& vga = machine_.vga();
        EXPECT_EQ(vga.character_height(), c.height);
        EXPECT_EQ(vga.text_rows(), c.rows);
        EXPECT_EQ(vga.displayed_scan_lines(), c.rows * c.height);
        EXPECT_EQ(machine_.memory().bios_data(0x84), c.rows - 1);
        EXPECT_EQ(machine_.memory().bios_data16(0x85), c.height);
        put(c.rows - 1, 79, CAPITAL_A, 0x0F);
        const pc::RgbImage image = render();
        ASSERT_EQ(image.height, c.rows * c.height);
        EXPECT_TRUE(shows(image, (c.rows - 1) * c.height, 79 * 9, glyph.data(), c.height));
    }
}

TEST_F(FontRam, a_load_without_the_height_keeps_the_cells_and_the_rom_fonts_load_on_request)
{
    const std::vector<uint8_t> glyph = striped_glyph(16);
    load_user_font(glyph, 16, 1, CAPITAL_A, 0, false);
    EXPECT_EQ(machine_.vga().character_height(), 16);
    EXPECT_EQ(machine_.vga().crtc[0x0A], 0x20) << "the cursor is left as it was";

    pc::Registers r;
    r.ax = 0x1111; // ROM 8x14 into block 0, 14-line cells
    machine_.bios_video(r);
    EXPECT_EQ(machine_.vga().text_rows(), 28u);
    put(0, 0, CAPITAL_A, 0x07);
    put(0, 1, 'Z', 0x07);
    pc::RgbImage image = render();
    EXPECT_TRUE(shows(image, 0, 0, pc::font_8x14[CAPITAL_A], 14));
    EXPECT_TRUE(shows(image, 0, 9, pc::font_8x14[0x5A], 14));

    r.ax = 0x0003; // a mode set puts the 16-line ROM font back in block 0
    machine_.bios_video(r);
    machine_.port_write(0x3D4, 0x0A);
    machine_.port_write(0x3D5, 0x20);
    put(0, 0, CAPITAL_A, 0x07);
    image = render();
    EXPECT_EQ(image.height, 400u);
    EXPECT_TRUE(shows(image, 0, 0, pc::font_8x16[CAPITAL_A], 16));
}

TEST_F(FontRam, attribute_bit_3_chooses_between_the_two_maps_the_character_map_select_names)
{
    const std::vector<uint8_t> second = striped_glyph(16);
    load_user_font(second, 16, 1, CAPITAL_A, 1, false);
    put(0, 0, CAPITAL_A, 0x07);
    put(0, 1, CAPITAL_A, 0x0F);

    // Map select 0: both maps are block 0.
    pc::RgbImage image = render();
    EXPECT_TRUE(shows(image, 0, 0, pc::font_8x16[CAPITAL_A], 16));
    EXPECT_TRUE(shows(image, 0, 9, pc::font_8x16[CAPITAL_A], 16));

    struct Case {
        const char* how;
        bool through_bios;
    };
    for (const Case c : {Case{"sequencer register 3", false}, Case{"AX=1103h", true}}) {
        SCOPED_TRACE(c.how);
        // Map A (bit 3 set) block 1, map B block 0.
        if (c.through_bios) {
            pc::Registers r;
            r.ax = 0x1103;
            r.bx = 0x04;
            machine_.bios_video(r);
        } else {
            sequencer(0x03, 0x04);
        }
        image = render();
        EXPECT_TRUE(shows(image, 0, 0, pc::font_8x16[CAPITAL_A], 16)) << "bit 3 clear: block 0";
        EXPECT_TRUE(shows(image, 0, 9, second.data(), 16)) << "bit 3 set: block 1";
        sequencer(0x03, 0x00);
    }

    // Blocks 4-7 lie in the second 8 KiB of each 16 KiB: select bit 5 and
    // bits 3-2 give block 5.
    load_user_font(second, 16, 1, 'B', 5, false);
    EXPECT_EQ(machine_.vga().font_ram[0x6000 + 'B' * 32 + 2], second[2]);
    sequencer(0x03, 0x24);
    put(0, 2, 'B', 0x0F);
    EXPECT_TRUE(shows(render(), 0, 18, second.data(), 16));
}

TEST_F(FontRam, eight_dot_clocking_draws_640_dots_a_line_and_pans_by_whole_dots)
{
    put(0, 0, 0xDB, 0x07);
    put(0, 1, CAPITAL_A, 0x07);
    put(0, 2, 0xC4, 0x07); // a line graphic: in 8-dot text there is no ninth dot to copy
    graphics(0x10, 0x00);  // an index the graphics controller does not have changes nothing
    machine_.port_write(0x3C0, 0x30);
    machine_.port_write(0x3C0, 0x0C); // mode control: line graphics on, blink off
    sequencer(0x01, 0x01);
    pc::RgbImage image = render();
    ASSERT_EQ(image.width, 640u);
    EXPECT_TRUE(shows(image, 0, 0, pc::font_8x16[0xDB], 16, 8));
    EXPECT_TRUE(shows(image, 0, 8, pc::font_8x16[CAPITAL_A], 16, 8));
    EXPECT_TRUE(shows(image, 0, 16, pc::font_8x16[0xC4], 16, 8));

    // Pel panning 3 moves 8-dot text three dots left.
    machine_.port_read(0x3DA);
    machine_.port_write(0x3C0, 0x33);
    machine_.port_write(0x3C0, 0x03);
    image = render();
    EXPECT_TRUE(shows(image, 0, 5, pc::font_8x16[CAPITAL_A], 16, 8));

    // And back to 9 dots: 720 dots a line.
    sequencer(0x01, 0x00);
    EXPECT_EQ(render().width, 720u);
    EXPECT_EQ(machine_.port_read(0x3CC), 0x67) << "the mode's miscellaneous output reads back";
}

// A viewer that showed frames with the same glyphs keeps their copy; each
// way a program changes the glyphs the screen shows, after such frames,
// must still reach the next view.
TEST_F(FontRam, a_viewer_sees_every_change_of_the_glyphs_after_frames_without_one)
{
    const std::vector<uint8_t> glyph = striped_glyph(16);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a glyph written at A000h",
         [this, &glyph] {
             map_plane_2();
             machine_.write_byte({0xA000, CAPITAL_A * 32 + 5}, glyph[5]);
             map_text();
         }},
        {"a glyph loaded through the BIOS", [this, &glyph] { load_user_font(glyph, 16, 1, CAPITAL_A, 0); }},
        {"the second map chosen, holding a font of its own",
         [this] {
             sequencer(0x03, 0x04); // map A: block 1
         }},
        {"a reset and a mode set", [this] { machine_.reset(); }},
    };
    // Block 1 holds a glyph of its own from the start, for the map select.
    load_user_font(glyph, 16, 1, CAPITAL_A, 1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A glyph of its own that a reset takes away.
        load_user_font(std::vector<uint8_t>(16, 0xF0), 16, 1, CAPITAL_A, 0);
        put(0, 0, CAPITAL_A, 0x0F);
        pc::ScreenViewer viewer(machine_.vga(), machine_.memory());
        const pc::ScreenView first = viewer.view(0);
        EXPECT_TRUE(viewer.view(1).glyphs.same_block(first.glyphs)) << "no change, no copy";
        c.change();
        const pc::ScreenView& now = viewer.view(2);
        EXPECT_EQ(now, pc::view_screen(machine_.vga(), machine_.memory(), 2));
        EXPECT_NE(now.glyphs, first.glyphs);
    }
}

} // namespace
