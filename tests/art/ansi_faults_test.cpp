// What the converter rejects, and where it says the fault is.
#include "ansi_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace cellview::ansi {
namespace {

using testing::convert;

// Each case is built to break one rule once. Rows and columns count from 1 and give the cursor's
// place when the faulty character or sequence begins: after "AB" a bad sequence is reported at
// column 3.
TEST(AnsiFaults, NameTheRowAndColumnOfEachBrokenRule)
{
    struct Case {
        const char* what;
        std::string bytes;
        int rows;
        int row;
        int column;
        const char* message;
    };
    // Exactly one row of characters. What comes next, a character or a sequence, is placed at row
    // 2, column 1, which in a 2-row image is already the last row.
    const std::string full_row(80, '.');
    // The art ends at this byte, so the "m" put after it in the case below does not complete the
    // sequence.
    const std::string end_mark = "\x1a";
    const Case cases[] = {
        {"a write into the last row", "\x1b[3;5HX", 3, 3, 5,
         "writes into row 3, the last row of a 3-row image"},
        {"CR LF then a write reaching the last row", "A\r\nB", 2, 2, 1, "last row"},
        {"a wrap reaching the last row", full_row + "A", 2, 2, 1, "last row"},
        {"a write below the image", "\x1b[5;1HX", 2, 5, 1, "writes below the 2 rows of the image"},
        {"blink", "\x1b[5mX", 4, 1, 1, "blink"},
        {"rapid blink", "AB\x1b[6mC", 4, 1, 3, "blink"},
        {"an unknown final byte", "AB\x1b[2;5x", 4, 1, 3, "unsupported escape sequence ESC[2;5x"},
        {"an unknown SGR parameter", "\x1b[58;5;100m", 4, 1, 1, "unsupported SGR parameter 58"},
        {"an extended colour without its arguments", "\x1b[38;5m", 4, 1, 1, "unsupported SGR parameter 38"},
        {"an intermediate byte", "\x1b[1 q", 4, 1, 1, "unsupported escape sequence ESC[1 q"},
        {"an unknown kind of clear", "\x1b[2;2H\x1b[3J", 4, 2, 2, "unsupported escape sequence ESC[3J"},
        {"an unknown kind of row erase", "\x1b[5K", 4, 1, 1, "unsupported escape sequence ESC[5K"},
        {"a mode other than line wrap", "\x1b[4h", 4, 1, 1, "unsupported escape sequence ESC[4h"},
        {"an erase in a colour into the last row", "\x1b[2;1H\x1b[44m\x1b[K", 2, 2, 1, "erases row 2"},
        {"an escape that is no CSI", "\x1b(B", 4, 1, 1, "unsupported escape ESC 28h"},
        {"ESC as the last byte", "AB\x1b", 4, 1, 3, "ESC at the end of the art"},
        {"a sequence cut off by the end", "AB\x1b[12", 4, 1, 3, "ESC[12 is not finished"},
        {"a sequence cut off by the end marker", "\x1b[1" + end_mark + "m", 4, 1, 1, "not finished"},
        {"a sequence broken by a control byte", "\x1b[1\rm", 4, 1, 1, "broken off by byte 0Dh"},
        {"too many parameters", "\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0m", 4, 1, 1,
         "more than 16 parameters"},
        {"a sequence after a full row", full_row + "\x1b[z", 4, 2, 1, "ESC[z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageResult result = convert(c.bytes, c.rows);
        // The test must stop here if the count is wrong, as faults[0] is read next. It also shows
        // that one cause is not reported twice: in ESC[58;5;100m only the 58 is named.
        ASSERT_EQ(result.faults.size(), 1u);
        const Diagnostic& fault = result.faults[0];
        EXPECT_EQ(fault.row, c.row);
        EXPECT_EQ(fault.column, c.column);
        EXPECT_NE(fault.message.find(c.message), std::string::npos) << fault.message;
    }
}

TEST(AnsiFaults, AllowMovingIntoAndErasingTheLastRowWithoutWriting)
{
    // Erasing with a black background leaves nothing visible, so it may touch the last row. The
    // case above that erases row 2 after ESC[44m is a fault because it would leave blue cells
    // there.
    const ImageResult result = convert("ABC\r\n\x1b[K\x1b[3;1H\x1b[K\x1b[2J", 3);
    EXPECT_TRUE(result.ok());
}

TEST(AnsiFaults, ReportACellWriteFaultAtItsFirstCellOnly)
{
    // The 200 characters fill rows 1 and 2 and half of row 3 of a 1-row image. They break three
    // rules, last row, blink and below the image, and each is reported once, at the first cell
    // that breaks it, instead of once a cell.
    const ImageResult result = convert("\x1b[5m" + std::string(200, 'x'), 1);
    ASSERT_EQ(result.faults.size(), 3u);
    EXPECT_NE(result.faults[0].message.find("last row"), std::string::npos);
    EXPECT_NE(result.faults[1].message.find("blink"), std::string::npos);
    EXPECT_EQ(result.faults[2].row, 2);
    EXPECT_NE(result.faults[2].message.find("below"), std::string::npos);
}

TEST(AnsiFaults, DoNotStopTheConversionOfTheRest)
{
    // A rejected sequence takes up no cell: A lands in the first cell, the second fault is at
    // column 2, and B lands right after A. Faults count from 1, image.at() from 0.
    const ImageResult result = convert("\x1b[zA\x1b[yB", 3);
    ASSERT_EQ(result.faults.size(), 2u);
    EXPECT_EQ(result.faults[1].column, 2);
    EXPECT_EQ(result.image.at(0, 0), make_cell('A', 0x07));
    EXPECT_EQ(result.image.at(0, 1), make_cell('B', 0x07));
}

TEST(AnsiFaults, AreCutShortAfterTwentyWithACountOfTheRest)
{
    std::string bytes;
    for (int i = 0; i < 30; ++i)
        bytes += "\x1b[z";
    const ImageResult result = convert(bytes, 3);
    // Of 30 faults the first 20 are kept, and one more entry is added to say that 10 are left out.
    ASSERT_EQ(result.faults.size(), FAULTS_SHOWN_PER_FILE + 1);
    EXPECT_EQ(result.faults.back().message, "10 more faults not shown");
}

TEST(AnsiFaults, PrintAsFileRowColumnMessage)
{
    EXPECT_EQ(format_diagnostic("art/menu.ans", {3, 57, "blink"}), "art/menu.ans:3:57: blink");
    // Row 0 cannot be a real place, as rows count from 1, so it marks a fault of the file as a
    // whole and the place is left out of the text.
    EXPECT_EQ(format_diagnostic("art/menu.ans", {0, 0, "SAUCE width"}), "art/menu.ans: SAUCE width");
}

} // namespace
} // namespace cellview::ansi
