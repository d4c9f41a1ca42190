// The one view of what the screen shows: which cells it holds, where the
// cursor stands, and that it changes exactly when the picture can.
#include "pc/bios_video.h"
#include "pc/screen_view.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks pc::view_screen against a VGA put in mode 03h: a test fills text memory through put or
// sets registers, then calls view and reads the cells, cursor and panning of the result. The
// fixture's registers and memory are shared by these steps, so a view reflects what was set before
// it was taken and a later change needs a new one. The last test compares whole views instead,
// with one change at a time.
class ScreenView : public ::testing::Test {
  protected:
    void SetUp() override { bios_.set_mode(0x03, memory_, vga_); }

    // The cell number counts from the start of text memory, whatever the start address and offset
    // registers hold, so a test with longer rows must work out its own position. The character
    // goes in the even byte, the attribute in the odd one: cell 80 is bytes 160 and 161.
    void put(unsigned cell, uint8_t character, uint8_t attribute)
    {
        memory_.text_memory()[cell * 2] = character;
        memory_.text_memory()[cell * 2 + 1] = attribute;
    }
    pc::ScreenView view(uint64_t frame = 0) const { return pc::view_screen(vga_, memory_, frame); }

    pc::BiosVideo bios_;
    pc::Vga vga_;
    pc::Memory memory_;
};

TEST_F(ScreenView, holds_the_row_the_preset_row_scan_brings_in_and_the_column_panning_brings_in)
{
    // Written before the first view is taken, so the blank that cell(25, 3) gives there comes from
    // the view's bounds and not from empty memory.
    put(25 * 80 + 3, 'r', 0x4E); // the 26th row of text memory
    put(80, 'c', 0x1F);          // row 1, column 0: the 81st cell of row 0
    EXPECT_EQ(view().cell_rows, 25u);
    EXPECT_EQ(view().cell_columns, 80u);
    EXPECT_EQ(view().cell(25, 3), pc::ShownCell{}) << "a row below the picture is a blank";

    // Starting 8 lines into a 16-line row leaves half a row free at the bottom, so a 26th row
    // comes into view; rows stays 25 while cell_rows counts the partial one. With 9-dot characters
    // a pel panning of 8 is no shift and 0 is one dot, which uncovers an 81st column.
    vga_.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8;
    vga_.attribute[pc::ATTR_PEL_PANNING] = 0;
    const pc::ScreenView scrolled = view();
    EXPECT_EQ(scrolled.rows, 25u);
    EXPECT_EQ(scrolled.cell_rows, 26u);
    EXPECT_EQ(scrolled.cell_columns, 81u);
    EXPECT_EQ(scrolled.panning_dots, 1u);
    EXPECT_EQ(scrolled.cell(25, 3).character, 'r');
    EXPECT_EQ(scrolled.cell(25, 3).foreground, 14);
    EXPECT_EQ(scrolled.cell(25, 3).background, 4);
    EXPECT_EQ(scrolled.cell(0, 80).character, 'c');
}

TEST_F(ScreenView, lays_rows_the_offset_register_apart_from_the_start_address_and_pans_by_dots)
{
    // A page 160 cells wide: the cell at row r, column c holds c mod 256,
    // attribute r.
    for (unsigned row = 0; row < 26; ++row) {
        for (unsigned column = 0; column < 160; ++column)
            put(row * 160 + column, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    }
    // The value 80 puts rows 160 cells apart, twice what the register holds.
    vga_.crtc[pc::CRTC_OFFSET] = 80;
    struct Case {
        uint16_t start;
        uint8_t pel_panning;
        unsigned panning_dots;
        unsigned columns;
    };
    // Start 80 with 81 columns runs over the row's end: row 24, column 80 is cell 80 + 3840 + 80 =
    // 4000, which is column 0 of memory row 25, so character 0 and foreground 25 % 16 = 9. This is
    // why 26 rows are filled above.
    for (const Case c : {Case{0, 8, 0, 80}, Case{0, 3, 4, 81}, Case{37, 8, 0, 80}, Case{80, 3, 4, 81}}) {
        SCOPED_TRACE(c.start);
        vga_.crtc[pc::CRTC_START_ADDRESS_HIGH] = static_cast<uint8_t>(c.start >> 8);
        vga_.crtc[pc::CRTC_START_ADDRESS_LOW] = static_cast<uint8_t>(c.start);
        vga_.attribute[pc::ATTR_PEL_PANNING] = c.pel_panning;
        const pc::ScreenView shown = view();
        ASSERT_EQ(shown.cell_columns, c.columns);
        EXPECT_EQ(shown.panning_dots, c.panning_dots);
        for (unsigned row : {0u, 1u, 24u}) {
            for (unsigned column : {0u, 79u, c.columns - 1}) {
                // Past the end of a row of text memory the next one begins.
                const unsigned cell = c.start + row * 160 + column;
                EXPECT_EQ(shown.cell(row, column).character, cell % 160) << row << "," << column;
                EXPECT_EQ(shown.cell(row, column).foreground, cell / 160 % 16) << row << "," << column;
            }
        }
    }
}

TEST_F(ScreenView, the_cursor_stands_where_its_location_is_counted_from_the_start_address)
{
    vga_.crtc[pc::CRTC_START_ADDRESS_LOW] = 80;
    // Location 245 less start 80 is 165, or 2 * 80 + 5: row 2, column 5. Both values fit the low
    // registers, so the high ones stay as the mode set left them.
    vga_.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 3 * 80 + 5;
    const pc::ScreenView on = view(0);
    EXPECT_TRUE(on.cursor.shown);
    EXPECT_EQ(on.cursor.row, 2u);
    EXPECT_EQ(on.cursor.column, 5u);
    EXPECT_EQ(on.cursor.start_line, 0x0D);
    EXPECT_EQ(on.cursor.end_line, 0x0E);
    EXPECT_TRUE(on.cell(2, 5).under_cursor);
    EXPECT_FALSE(on.cell(3, 5).under_cursor);
    EXPECT_FALSE(view(8).cursor.shown) << "off for frames 8-15";
    EXPECT_FALSE(view(8).cell(2, 5).under_cursor);
}

// The window draws a frame again only when its view differs from the
// last one, so every change the picture shows must change the view, and a
// change it cannot show must not.
TEST_F(ScreenView, differs_exactly_when_the_picture_can)
{
    // Bit 7 of 9Eh also lets the blink-off case show at frame 0: with blinking disabled, that bit
    // selects background 9 instead of 1.
    put(0, 'A', 0x9E); // blinking
    const pc::ScreenView before = view();
    struct Case {
        const char* what;
        std::function<void(pc::Vga&, pc::Memory&)> change;
        bool shows;
    };
    const Case cases[] = {
        {"a character", [](pc::Vga&, pc::Memory& m) { m.text_memory()[2] = 'B'; }, true},
        {"an attribute", [](pc::Vga&, pc::Memory& m) { m.text_memory()[3] = 0x70; }, true},
        {"the DAC register of colour 5", [](pc::Vga& v, pc::Memory&) { v.dac[5].green = 63; }, true},
        {"a palette register", [](pc::Vga& v, pc::Memory&) { v.attribute[1] = 0x3F; }, true},
        {"the preset row scan", [](pc::Vga& v, pc::Memory&) { v.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8; }, true},
        {"the pel panning", [](pc::Vga& v, pc::Memory&) { v.attribute[pc::ATTR_PEL_PANNING] = 3; }, true},
        {"the cursor location", [](pc::Vga& v, pc::Memory&) { v.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 7; },
         true},
        {"blink off", [](pc::Vga& v, pc::Memory&) { v.attribute[pc::ATTR_MODE_CONTROL] &= 0xF7; }, true},
        {"the display", [](pc::Vga& v, pc::Memory&) { v.display_enabled = false; }, true},
        {"text memory below the picture", [](pc::Vga&, pc::Memory& m) { m.text_memory()[26 * 160] = 'x'; },
         false},
        {"a DAC register no colour uses", [](pc::Vga& v, pc::Memory&) { v.dac[200].red = 63; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copies, so changes do not add up and the views after the loop
        // still match the state that before was taken from.
        pc::Vga vga = vga_;
        pc::Memory memory = memory_;
        c.change(vga, memory);
        EXPECT_EQ(pc::view_screen(vga, memory, 0) != before, c.shows);
    }
    EXPECT_EQ(view(7), before) << "the same phase of blink and cursor";
    EXPECT_NE(view(8), before) << "the cursor's off phase";
    // Blinking goes by the attribute of the cell: at frame 16 cell 0 is out, while cell 1, which
    // put never gave a blink bit, stays.
    EXPECT_TRUE(view(16).cell(0, 0).blinked_out);
    EXPECT_FALSE(view(16).cell(0, 1).blinked_out);
}

} // namespace
