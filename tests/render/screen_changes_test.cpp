// What differs between two views of the screen, as every front end takes
// it: the placement, the colours, and the cells row by row, a cell counted
// when it shows otherwise, also through a colour it uses; and that a view
// brought up to date by what was found is the new one. A pan by whole
// cells or a row of another length shows in the cells it changes.
#include "pc/bios_video.h"
#include "pc/renderer.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"

#include <gtest/gtest.h>

#include <cstring>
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
        {"the pel panning a dot: a column more, every dot moved",
         [](pc::Vga& v, ScreenChanges&) { v.attribute[pc::ATTR_PEL_PANNING] = 0; },
         false,
         true,
         false,
         0,
         {0, 25},
         24,
         {0, 81},
         {0, 81}},
        {"the start address a cell on, the cursor with it: the bar's ends move",
         [](pc::Vga& v, ScreenChanges&) {
             v.crtc[pc::CRTC_START_ADDRESS_LOW] = 1;
             v.crtc[pc::CRTC_CURSOR_LOCATION_LOW] = 1;
         },
         false,
         false,
         false,
         0,
         {7, 8},
         7,
         {19, 32},
         {19, 32}},
        {"the offset register twice as wide: row 7 shows the blank row 14",
         [](pc::Vga& v, ScreenChanges&) { v.crtc[pc::CRTC_OFFSET] = 80; },
         false,
         false,
         false,
         0,
         {7, 8},
         7,
         {20, 32},
         {20, 32}},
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
        // What was shown, brought up to date with what was found, is the
        // new view.
        pc::ScreenView shown = before;
        changes.bring_up_to_date(shown, now);
        EXPECT_EQ(shown, now);
        vga_ = kept_vga;
        memory_ = kept_memory;
    }
}

// A page scrolled by the preset row scan and the start address: the
// tracker says how far the picture moved, and it did, pixel for pixel:
// every line of the new picture that the old one shows is that line of it,
// but for a row or two that changed too (the row a page writes as it comes
// into view), and the old picture moved with only the new lines and those
// rows rendered is the new one. A move with more changed is no move.
TEST_F(ScreenChanges, SaysHowManyScanLinesThePictureMovedWhenOnlyItMoved)
{
    vga_.crtc[pc::CRTC_CURSOR_START] |= pc::CRTC_CURSOR_DISABLE; // as the viewer keeps it
    for (unsigned row = 0; row < 60; ++row) {
        for (unsigned column = 0; column < 80; ++column)
            put(row, column, static_cast<uint8_t>(column % 2 == 0 ? 0xDC : 'a' + row % 26),
                static_cast<uint8_t>(1 + (row + column / 10) % 15));
    }
    struct Place {
        uint8_t scan;
        unsigned start_row;
    };
    struct Case {
        const char* what;
        Place before;
        Place now;
        std::function<void(pc::Vga&, ScreenChanges&)> also;
        int lines;
        Span changed_rows; // of the new view, besides the lines that came in
    };
    const auto nothing = [](pc::Vga&, ScreenChanges&) {};
    const Case cases[] = {
        {"half a row down the page", {0, 3}, {8, 3}, nothing, 8, {0, 0}},
        {"the next half, by the start address", {8, 3}, {0, 4}, nothing, 8, {0, 0}},
        {"half a row back up", {8, 3}, {0, 3}, nothing, -8, {0, 0}},
        {"back up into the row before", {0, 4}, {8, 3}, nothing, -8, {0, 0}},
        {"a whole row on, the scan as it was", {0, 3}, {0, 4}, nothing, 16, {0, 0}},
        {"a quarter row on", {4, 3}, {8, 3}, nothing, 4, {0, 0}},
        {"nothing moved", {0, 3}, {0, 3}, nothing, 0, {0, 0}},
        {"a screenful on", {0, 3}, {0, 28}, nothing, 0, {0, 0}},
        {"half a row and a cell",
         {0, 3},
         {8, 3},
         [](pc::Vga&, ScreenChanges& t) { t.put(10, 4, 'Z', 0x4F); },
         8,
         {7, 8}},
        {"the next half, and the row coming into view written",
         {8, 3},
         {0, 4},
         [](pc::Vga&, ScreenChanges& t) { t.put(28, 5, 'Q', 0x1F); },
         8,
         {24, 25}},
        {"half a row and cells on three rows",
         {0, 3},
         {8, 3},
         [](pc::Vga&, ScreenChanges& t) {
             t.put(10, 4, 'Z', 0x4F);
             t.put(12, 4, 'Z', 0x4F);
             t.put(14, 4, 'Z', 0x4F);
         },
         0,
         {0, 0}},
        {"half a row and a DAC entry",
         {0, 3},
         {8, 3},
         [](pc::Vga& v, ScreenChanges&) {
             v.dac[v.attribute[2]] = pc::Rgb{1, 2, 3};
         },
         0,
         {0, 0}},
        {"half a row and the pel panning",
         {0, 3},
         {8, 3},
         [](pc::Vga& v, ScreenChanges&) { v.attribute[pc::ATTR_PEL_PANNING] = 0; },
         0,
         {0, 0}},
    };
    const auto place = [this](Place p) {
        const unsigned start = p.start_row * 80;
        vga_.crtc[pc::CRTC_START_ADDRESS_HIGH] = static_cast<uint8_t>(start >> 8);
        vga_.crtc[pc::CRTC_START_ADDRESS_LOW] = static_cast<uint8_t>(start);
        vga_.crtc[pc::CRTC_PRESET_ROW_SCAN] = p.scan;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pc::Vga kept_vga = vga_;
        const pc::Memory kept_memory = memory_;
        place(c.before);
        const pc::ScreenView before = pc::view_screen(vga_, memory_, 0);
        place(c.now);
        c.also(vga_, *this);
        const pc::ScreenView now = pc::view_screen(vga_, memory_, 0);
        pc::ScreenChanges changes;
        changes.compare(before, now);
        changes.find_move(before, now);
        EXPECT_EQ(changes.lines_moved(), c.lines);
        EXPECT_EQ(changes.rows_changed_in_move().first * !changes.rows_changed_in_move().empty(),
                  c.changed_rows.first);
        EXPECT_EQ(changes.rows_changed_in_move().end * !changes.rows_changed_in_move().empty(),
                  c.changed_rows.end);
        if (c.lines != 0) {
            pc::RgbImage was;
            pc::RgbImage is;
            pc::render_screen_into(before, was);
            pc::render_screen_into(now, is);
            const size_t line_bytes = size_t{is.width} * 3;
            unsigned compared = 0;
            for (unsigned y = 0; y < is.height; ++y) {
                const int from = static_cast<int>(y) + c.lines;
                if (from < 0 || from >= static_cast<int>(was.height)) continue;
                ++compared;
                const unsigned row = (y + now.preset_row_scan) / now.cell_height;
                if (row >= c.changed_rows.first && row < c.changed_rows.end) continue;
                EXPECT_EQ(std::memcmp(&is.rgb[y * line_bytes],
                                      &was.rgb[static_cast<size_t>(from) * line_bytes], line_bytes),
                          0)
                    << "line " << y;
            }
            EXPECT_EQ(compared, is.height - static_cast<unsigned>(std::abs(c.lines)));
            // The old picture moved, and only the lines that came in
            // rendered, is the new picture.
            const pc::PictureArea rendered =
                pc::render_moved_into(now, c.lines, changes.rows_changed_in_move(), was);
            if (c.changed_rows.first == c.changed_rows.end) {
                EXPECT_EQ(rendered.bottom - rendered.top, static_cast<unsigned>(std::abs(c.lines)));
            }
            EXPECT_TRUE(was.rgb == is.rgb);
        }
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
