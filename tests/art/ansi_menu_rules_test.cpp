// The menu's own rules, on a two-entry menu drawn for the test.
#include "ansi_test_support.h"
#include "art/menu_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace cellview::ansi {
namespace {

using testing::convert;

// Text may go down to row 11; row 12 is the last and has to stay unwritten for convert() to accept
// the art.
constexpr int ROWS = 12;

// Entry 0: "Comet" in a bar at row 2, columns 3-9 (1-based), edges left
// unwritten. Entry 1: "Ice Age", with a space inside, in a bar at row 3,
// columns 3-11, its edges drawn as light grey spaces.
const std::vector<MenuBar> BARS = {{2, 1, 7}, {2, 2, 9}};
// The bar begins at column 3 and is 7 wide, so the label starts after the edge cell, at column 4,
// and has 7 - 2 = 5 cells.
const std::string COMET = "\x1b[2;4H\x1b[0;1;32mComet";
const std::string ICE_AGE = "\x1b[3;3H\x1b[0m \x1b[1;32mIce Age\x1b[0m ";

// The art has to convert without faults first, so what is returned comes from the menu rules
// alone. Test art that broke a converter rule would fail here.
std::vector<Diagnostic> menu_faults(const std::string& bytes)
{
    const ImageResult result = convert(bytes, ROWS);
    EXPECT_TRUE(result.ok());
    return check_menu_image(result.image, BARS);
}

TEST(AnsiMenuRules, AcceptAMenuThatKeepsThem)
{
    // Colour 5 is refused only where it can be seen: a space or an FFh in dark magenta on black is
    // allowed, and so is light magenta text, which is colour 13. The frame characters stand at
    // column 12, just past the wider bar, where the edge rule does not reach.
    const std::string decoration =
        "\x1b[1;1H\x1b[1;35m   \x1b[0;35m \xff\x1b[1;35mPHOSPHOR\x1b[0m" // light magenta, blank
                                                                         // magenta
        "\x1b[2;12H\x1b[33m\xb3\x1b[3;12H\xb3";                          // a frame beside the bars
    EXPECT_TRUE(menu_faults(decoration + COMET + ICE_AGE).empty());
}

TEST(AnsiMenuRules, NameTheEntryAndCellThatBreaksThem)
{
    struct Case {
        const char* what;
        std::string bytes;
        int row;
        int column;
        const char* message;
    };
    // Each case gives one fault at the first cell that breaks the rule, even if several do: the
    // dark green "Comet" has five wrong cells, and the two magenta letters are one fault that
    // states their count. A blank passes beside a label only on black, and a magenta background
    // counts as visible even behind a space.
    const Case cases[] = {
        {"a label in another colour", "\x1b[2;4H\x1b[0;32mComet" + ICE_AGE, 2, 4,
         "menu entry 0: label cells must be in attribute 0Ah"},
        {"a space of the label in another colour", COMET + "\x1b[3;4H\x1b[1;32mIce\x1b[0m \x1b[1;32mAge", 3,
         7, "menu entry 1: label cells"},
        {"a label one short", "\x1b[2;4H\x1b[0;1;32mCome" + ICE_AGE, 2, 8, "the label must fill all 5 cells"},
        {"a label starting one late", "\x1b[2;5H\x1b[0;1;32mComet" + ICE_AGE, 2, 4,
         "the label must fill all 5 cells"},
        {"a label one long", "\x1b[2;4H\x1b[0;1;32mComets" + ICE_AGE, 2, 9,
         "the cell after the label must be a blank on black"},
        {"a character before the label", "\x1b[2;3H\x1b[0m-" + COMET + ICE_AGE, 2, 3,
         "the cell before the label must be a blank on black, not character 2Dh in attribute 07h"},
        {"a blank on blue before the label", "\x1b[2;3H\x1b[44m " + COMET + ICE_AGE, 2, 3,
         "the cell before the label"},
        {"magenta text", COMET + ICE_AGE + "\x1b[10;5H\x1b[0;35mab", 10, 5,
         "colour 5 (magenta) is kept for the pulsing selection bar; 2 visible cells"},
        {"a magenta background behind a blank", COMET + ICE_AGE + "\x1b[11;80H\x1b[45m ", 11, 80, "colour 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Diagnostic> faults = menu_faults(c.bytes);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].row, c.row);
        EXPECT_EQ(faults[0].column, c.column);
        EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << faults[0].message;
    }
}

TEST(AnsiMenuRules, RejectBarsOutsideTheScreen)
{
    // The image is taller than the screen, so the bar on row index 25 lies inside the image and is
    // refused because of the screen's 25 rows. The others are one column too far right (75 + 6 =
    // 81), and too narrow to hold a label between two edges.
    const CellImage tall_image(40);
    const std::vector<MenuBar> bars = {{75, 1, 6}, {0, 25, 5}, {10, 3, 2}, {74, 24, 6}};
    const std::vector<Diagnostic> faults = check_menu_image(tall_image, bars);
    ASSERT_EQ(faults.size(), 4u);
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_NE(faults[entry].message.find("does not fit"), std::string::npos);
        EXPECT_EQ(faults[entry].row, bars[entry].row + 1);
        EXPECT_EQ(faults[entry].column, bars[entry].column + 1);
    }
    // Columns 74 to 79 on row index 24 just fit. The image is empty, so this bar gets as far as
    // the label check and fails there instead.
    EXPECT_NE(faults[3].message.find("menu entry 3: the label must fill"), std::string::npos)
        << "a bar at the screen's last cells fits";
}

} // namespace
} // namespace cellview::ansi
