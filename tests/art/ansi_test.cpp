// How the converter plays ANSI bytes into cells: colours, cursor, wrap, erase.
#include "ansi_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace cellview::ansi {
namespace {

using testing::convert;
using testing::find_character;

// Feeds short byte strings to the converter and checks the cells that come out. Most tests use
// convert with a fixed row count; the last calls play_ansi directly because it needs the iCE
// colours option. Where a sequence draws nothing by itself, an X is written after it: the X's
// attribute shows the colours in force and its place shows the cursor. A cell is one word of
// character and attribute, and a zero word is a cell not written or erased on black.
constexpr int ROWS = 6;

TEST(AnsiInterpreter, LeavesUnwrittenCellsAsZeroWordsAndStartsInLightGrey)
{
    const ImageResult result = convert("AB\r\n C", ROWS);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.at(0, 0), make_cell('A', 0x07));
    EXPECT_EQ(result.image.at(0, 1), make_cell('B', 0x07));
    EXPECT_EQ(result.image.at(0, 2), 0);
    // A written space is a real cell, 20h with attribute 07h, and so differs from the zero word of
    // a cell never reached.
    EXPECT_EQ(result.image.at(1, 0), make_cell(' ', 0x07));
    EXPECT_EQ(result.image.at(1, 1), make_cell('C', 0x07));
    EXPECT_EQ(result.image.at(ROWS - 1, 79), 0);
}

TEST(AnsiInterpreter, StoresEachCellCharacterFirstThenAttribute)
{
    const std::vector<uint8_t> bytes = convert("\x1b[1;33;44mZ", 2).image.bytes();
    // Two rows of 80 cells at two bytes a cell make 2 * 160 = 320 bytes. The ASSERT also guards
    // the indexing below.
    ASSERT_EQ(bytes.size(), 2u * 160u);
    EXPECT_EQ(bytes[0], 'Z');
    // SGR 33 is brown, 6, and bold adds 8 to make 0Eh; SGR 44 is blue, 1, in the high four bits.
    // Together they give 1Eh.
    EXPECT_EQ(bytes[1], 0x1E);
    EXPECT_EQ(bytes[2], 0);
}

TEST(AnsiInterpreter, WritesUninterpretedControlBytesAsTheirGlyphs)
{
    const ImageResult result = convert("\x01\x07\x08\x7f", ROWS);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.at(0, 0), make_cell(0x01, 0x07));
    EXPECT_EQ(result.image.at(0, 1), make_cell(0x07, 0x07));
    // The backspace takes a cell of its own and the 7Fh after it lands in column 3, so it does not
    // move the cursor back.
    EXPECT_EQ(result.image.at(0, 2), make_cell(0x08, 0x07));
    EXPECT_EQ(result.image.at(0, 3), make_cell(0x7F, 0x07));
}

TEST(AnsiInterpreter, SelectsTheAttributeOfTheNextCellFromItsSgrSequences)
{
    struct Case {
        const char* what;
        std::string bytes;
        uint8_t attribute;
    };
    // Inverse swaps the two colours before bold is added. For 34;42;7 the front 1 and back 2 swap
    // to 12h. For 1;7 the grey on black becomes 70h, and bold then lifts the new front from 0 to
    // 8, giving 78h. Bold is kept apart from the colour, which is why it survives a later 34 and
    // why 22 takes it off again without losing the red.
    const Case cases[] = {
        {"a foreground", "\x1b[31m", 0x04},
        {"bold as the bright foreground", "\x1b[1;31m", 0x0C},
        {"bold kept when the colour changes", "\x1b[1m\x1b[34m", 0x09},
        {"bold set after the colour", "\x1b[32;1m", 0x0A},
        {"normal intensity", "\x1b[1;31m\x1b[22m", 0x04},
        {"a background", "\x1b[44;33m", 0x16},
        {"bold leaves the background dark", "\x1b[1;46;30m", 0x38},
        {"reset", "\x1b[1;44;33m\x1b[0m", 0x07},
        {"an empty SGR resets", "\x1b[1;31m\x1b[m", 0x07},
        {"default foreground", "\x1b[32;41m\x1b[39m", 0x47},
        {"default background", "\x1b[32;41m\x1b[49m", 0x02},
        {"inverse", "\x1b[7m", 0x70},
        {"inverse of colours", "\x1b[34;42;7m", 0x12},
        {"bold brightens the inverted front", "\x1b[1;7m", 0x78},
        {"inverse off", "\x1b[34;42;7m\x1b[27m", 0x21},
        {"blink off again", "\x1b[5m\x1b[25m", 0x07},
        {"private modes change nothing", "\x1b[31m\x1b[?7h\x1b[?25l", 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageResult result = convert(c.bytes + "X", ROWS);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.image.at(0, 0), make_cell('X', c.attribute));
    }
}

TEST(AnsiInterpreter, MapsTheEightSgrColoursToTheirPcColours)
{
    enum PcColour : uint8_t { BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY };
    // SGR counts red as 1 and blue as 4, the PC the other way round. So 1 and 4 change places, as
    // do 3 and 6, while 0, 2, 5 and 7 stay the same.
    const PcColour expected[8] = {BLACK, RED, GREEN, BROWN, BLUE, MAGENTA, CYAN, LIGHT_GREY};
    std::string bytes;
    // Each pass adds one X in its own colour on the same background, such as ESC[31;41mX for n =
    // 1, so colour n is found in column n of row 0.
    for (char n = '0'; n <= '7'; ++n)
        bytes += std::string("\x1b[3") + n + ";4" + n + "mX";
    const ImageResult result = convert(bytes, ROWS);
    ASSERT_TRUE(result.ok());
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(foreground_of(attribute_of(result.image.at(0, n))), expected[n]);
        EXPECT_EQ(background_of(attribute_of(result.image.at(0, n))), expected[n]);
    }
}

TEST(AnsiInterpreter, PutsTheNextCharacterWhereTheCursorWasMoved)
{
    struct Case {
        const char* what;
        std::string bytes;
        int row;
        int column;
    };
    const std::string full_row(80, '.');
    // Expected places count from 0 while the sequences count from 1, so ESC[5;10H is (4, 9).
    // Writing column 80 moves the cursor to the next row at once rather than waiting for another
    // character. After a full row the cursor is therefore already at (1, 0), and the line feed of
    // a CR LF takes it on to (2, 0).
    const Case cases[] = {
        {"position is 1-based", "\x1b[5;10H", 4, 9},
        {"position defaults to home", "ab\r\ncd\x1b[H", 0, 0},
        {"position 0 counts as 1", "ab\x1b[0;0f", 0, 0},
        {"f positions like H", "\x1b[2;3f", 1, 2},
        {"position clamps to column 80", "\x1b[1;99H", 0, 79},
        {"down", "\x1b[3B", 3, 0},
        {"down defaults to 1", "\x1b[B", 1, 0},
        {"a zero count moves by 1", "\x1b[0C", 0, 1},
        {"forward", "\x1b[5C", 0, 5},
        {"back", "\x1b[5C\x1b[2D", 0, 3},
        {"back stops at column 1", "ab\x1b[99D", 0, 0},
        {"forward stops at column 80", "\x1b[200C", 0, 79},
        {"up stops at row 1", "\x1b[3;2H\x1b[9A", 0, 1},
        {"a long digit string saturates", "\x1b[99999999999999999999999C", 0, 79},
        {"save and restore", "\x1b[3;4H\x1b[s\x1b[1;1Hab\x1b[u", 2, 3},
        {"tab to the next multiple of 8", "\t", 0, 8},
        {"tab from inside a stop", "abc\t", 0, 8},
        {"tab stops at column 80", "\x1b[1;78H\t", 0, 79},
        {"carriage return", "abc\r", 0, 0},
        {"line feed also returns to column 1", "abc\n", 1, 0},
        {"CR LF", "abc\r\n", 1, 0},
        {"the 81st character wraps", full_row, 1, 0},
        {"CR LF after a full row leaves one blank row", full_row + "\r\n", 2, 0},
        {"LF after a full row leaves one blank row", full_row + "\n", 2, 0},
        {"CR after a full row is already at column 1", full_row + "\r", 1, 0},
        {"two full rows", full_row + full_row, 2, 0},
        {"back after a full row stays at column 1 of the next", full_row + "\x1b[D", 1, 0},
        {"a character put in column 80 moves to the next row", "\x1b[1;80Ha", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // find_character reports the first match, so no case may hold an X of its own.
        const ImageResult result = convert(c.bytes + "X", ROWS);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(find_character(result.image, 'X'), std::make_pair(c.row, c.column));
    }
}

TEST(AnsiInterpreter, ErasesToTheEndOfTheRowWithZeroCells)
{
    // The cursor goes back to row 1, column 3, so C to F are erased from index 2 on, while B
    // before the cursor and the second row must stay.
    const ImageResult result = convert("ABCDEF\r\nGH\x1b[1;3H\x1b[K", ROWS);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.at(0, 1), make_cell('B', 0x07));
    for (int column = 2; column < COLUMNS; ++column)
        EXPECT_EQ(result.image.at(0, column), 0);
    EXPECT_EQ(result.image.at(1, 1), make_cell('H', 0x07));
}

TEST(AnsiInterpreter, ClearsTheWholeImageToZeroCellsAndHomesTheCursor)
{
    const ImageResult result = convert("ABC\r\nDEF\x1b[2JX", ROWS);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.at(0, 0), make_cell('X', 0x07));
    for (int row = 0; row < ROWS; ++row) {
        // The X written after the clear stands at (0, 0), so row 0 is scanned from column 1 and
        // the other rows from column 0.
        for (int column = row == 0 ? 1 : 0; column < COLUMNS; ++column) {
            EXPECT_EQ(result.image.at(row, column), 0) << row << "," << column;
        }
    }
}

// Under iCE colours attribute bit 7 brightens the background, and an erase
// fills with the background the next character would get: bright after
// SGR 100-107, after 48;5;n past 7 and after SGR 5 alike.
TEST(AnsiInterpreter, ErasesInTheBrightBackgroundsOfIceColours)
{
    struct Case {
        const char* name;
        std::string art;
        uint8_t attribute; // of the erased cells
    };
    // Magenta is 5, so SGR 45 fills with 50h. Bit 7 adds 80h, which gives D0h, background 13, by
    // each of the bright routes.
    const Case cases[] = {
        {"SGR 105, the whole display", "X\x1b[105m\x1b[2J", 0xD0},
        {"SGR 105, the whole row", "X\x1b[105m\x1b[2K", 0xD0},
        {"SGR 105, to the end of the row", "X\x1b[105m\x1b[1;1H\x1b[K", 0xD0},
        {"SGR 5 on magenta", "X\x1b[5;45m\x1b[2J", 0xD0},
        {"48;5;13", "X\x1b[48;5;13m\x1b[2K", 0xD0},
        {"SGR 45 alone stays dark", "X\x1b[45m\x1b[2J", 0x50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> art(c.art.begin(), c.art.end());
        AnsiOptions options;
        options.ice_colours = true;
        const AnsiOutput output = play_ansi(art, art.size(), options);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(output.faults.empty()) << output.faults.front().message;
        // The X was drawn in this cell first, so character 0 shows that it was erased; the last
        // column shows that the fill reaches the edge.
        EXPECT_EQ(output.image.at(0, 0), make_cell(0, c.attribute));
        EXPECT_EQ(output.image.at(0, COLUMNS - 1), make_cell(0, c.attribute));
    }
}

} // namespace
} // namespace cellview::ansi
