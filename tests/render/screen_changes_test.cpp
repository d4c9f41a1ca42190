// What differs between two views of the screen, as every front end takes
// it: the placement, the colours, and the cells row by row, a cell counted
// when it shows otherwise, also through a colour it uses.
#include "pc/bios_video.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ScreenChanges : public ::testing::Test {
  public:
    void SetUp() override
    {
        bios_.set_mode(0x03, memory_, vga_);
        for (unsigned column = 20; column < 32; ++column)
            put(7, column, 'x', 0x5E); // a bar on colour 5
    }

    void put(unsigned row, unsigned column, uint8_t character, uint8_t attribute)
    {
        memory_.text_memory()[(row * 80 + column) * 2] = character;
        memory_.text_memory()[(row * 80 + column) * 2 + 1] = attribute;
    }

  protected:
    pc::BiosVideo bios_;
    pc::Vga vga_;
    pc::Memory memory_;
};

struct Span {
    unsigned first, end;
};

TEST_F(ScreenChanges, FindsTheRowsAndColumnsOfWhatShowsOtherwiseAndWhetherOnlyColoursDo)
{
    struct Case {
        const char* what;
        std::function<void(pc::Vga&, ScreenChanges&)> change;
        bool none;
        bool placed_otherwise;
        bool only_colours;
        uint16_t colours;
        Span rows;
        unsigned row; // a row to look at
        Span in_row;
        Span columns;
    };
    const Case cases[] = {
        {"nothing", [](pc::Vga&, ScreenChanges&) {}, true, false, true, 0, {25, 0}, 3, {0, 0}, {0, 0}},
        {"one character",
         [](pc::Vga&, ScreenChanges& t) { t.put(3, 10, 'A', 0x07); },
         false,
         false,
         false,
         0,
         {3, 4},
         3,
         {10, 11},
         {10, 11}},
        {"two cells far apart",
         [](pc::Vga&, ScreenChanges& t) {
             t.put(2, 5, 'A', 0x07);
             t.put(6, 70, 'B', 0x07);
         },
         false,
         false,
         false,
         0,
         {2, 7},
         4,
         {0, 0},
         {5, 71}},
        {"the DAC entry of colour 5, which only the bar uses",
         [](pc::Vga& v, ScreenChanges&) {
             v.dac[5] = pc::Rgb{0, 40, 0};
         },
         false,
         false,
         true,
         1u << 5,
         {7, 8},
         7,
         {20, 32},
         {20, 32}},
        {"a DAC entry no colour shows",
         [](pc::Vga& v, ScreenChanges&) {
             v.dac[200] = pc::Rgb{63, 0, 0};
         },
         true,
         false,
         true,
         0,
         {25, 0},
         7,
         {0, 0},
         {0, 0}},
        {"the preset row scan",
         [](pc::Vga& v, ScreenChanges&) { v.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8; },
         false,
         true,
         false,
         0,
         {0, 26},
         25,
         {0, 80},
         {0, 80}},
        {"the cursor's place",
         [](pc::Vga& v, ScreenChanges&) { v.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 7; },
         false,
         true,
         false,
         0,
         {0, 25},
         0,
         {0, 80},
         {0, 80}},
    };
    const pc::ScreenView before = pc::view_screen(vga_, memory_, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pc::Vga kept_vga = vga_;
        const pc::Memory kept_memory = memory_;
        c.change(vga_, *this);
        const pc::ScreenView now = pc::view_screen(vga_, memory_, 0);
        pc::ScreenChanges changes;
        changes.compare(before, now);
        EXPECT_EQ(changes.none(), c.none);
        EXPECT_EQ(changes.placed_otherwise(), c.placed_otherwise);
        EXPECT_EQ(changes.only_colours(), c.only_colours);
        EXPECT_EQ(changes.colours(), c.colours);
        if (!c.none) {
            EXPECT_EQ(changes.first_row(), c.rows.first);
            EXPECT_EQ(changes.end_row(), c.rows.end);
        }
        EXPECT_EQ(changes.row(c.row).first * !changes.row(c.row).empty(), c.in_row.first);
        EXPECT_EQ(changes.row(c.row).end * !changes.row(c.row).empty(), c.in_row.end);
        EXPECT_EQ(changes.columns().first, c.columns.first);
        EXPECT_EQ(changes.columns().end, c.columns.end);
        vga_ = kept_vga;
        memory_ = kept_memory;
    }
}

// The tracker counts in the views' own cells: a screen of another shape
// than 80x25 (wider text, another font's rows) is tracked the same way.
TEST(ScreenChangesOfAnyShape, ACellOfAWideScreenIsFoundWhereItIs)
{
    pc::ScreenView before;
    before.display_enabled = true;
    before.cell_height = 14;
    before.rows = before.cell_rows = 3;
    before.cell_columns = 132;
    before.scan_lines = 42;
    before.cells.assign(size_t{before.cell_rows} * before.cell_columns, pc::ShownCell{});
    pc::ScreenView now = before;
    now.cells[2 * 132 + 131].character = 'z';
    pc::ScreenChanges changes;
    changes.compare(before, now);
    EXPECT_FALSE(changes.placed_otherwise());
    EXPECT_EQ(changes.first_row(), 2u);
    EXPECT_EQ(changes.end_row(), 3u);
    EXPECT_EQ(changes.row(2).first, 131u);
    EXPECT_EQ(changes.row(2).end, 132u);

    now.cell_columns = 80;
    now.cells.resize(size_t{now.cell_rows} * now.cell_columns);
    changes.compare(before, now);
    EXPECT_TRUE(changes.placed_otherwise()) << "another number of columns";
    EXPECT_EQ(changes.row(1).end, 80u);
}

} // namespace
