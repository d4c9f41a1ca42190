// Where the art of a file ends: the 1Ah marker, a COMNT block, the SAUCE record.
#include "ansi_test_support.h"
#include "art/sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace cellview::ansi {
namespace {

using testing::bytes_of;
using testing::comment_block;
using testing::convert;
using testing::sauce_record;

// Checks that conversion stops where the art ends and that the record behind it is read and
// judged. Two entries are used: convert, which draws into a fixed number of rows and reports
// faults, and locate_art, which gives the art's length and the parsed record without drawing.
// Inputs are joined in file order: the art, an optional 1Ah, an optional comment block, and the
// 128-byte record last.
constexpr int ROWS = 4;
const std::string END_MARK = "\x1a";

// Every cell after the first `art_cells` of row 1 is still a zero cell.
void expect_only_art_drawn(const CellImage& image, int art_cells)
{
    // Row 0 is scanned from art_cells on and later rows from column 0, so three cells of art start
    // the scan at (0, 3). A failed ASSERT leaves only this helper; the calling loop still goes on
    // to its next case.
    for (int row = 0; row < image.rows(); ++row) {
        for (int column = row == 0 ? art_cells : 0; column < COLUMNS; ++column) {
            ASSERT_EQ(image.at(row, column), 0) << "row " << row << " column " << column;
        }
    }
}

TEST(AnsiSauce, DrawsNothingOfWhatFollowsTheArt)
{
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string art = "ART";
    // The count given to sauce_record matches the lines in comment_block, two and one here.
    const Case cases[] = {
        {"end marker", art + END_MARK + "after the end"},
        {"end marker and SAUCE", art + END_MARK + sauce_record(80, 1)},
        {"SAUCE without an end marker", art + sauce_record(80, 1)},
        {"comments and SAUCE", art + END_MARK + comment_block({"first", "second"}) + sauce_record(80, 1, 2)},
        {"comments and SAUCE without an end marker", art + comment_block({"only"}) + sauce_record(80, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageResult result = convert(c.file, ROWS);
        EXPECT_TRUE(result.ok());
        // Seeing the T in column 2 shows that the art itself was drawn; a blank image would pass
        // the scan below.
        EXPECT_EQ(result.image.at(0, 2), make_cell('T', 0x07));
        expect_only_art_drawn(result.image, 3);
    }
}

TEST(AnsiSauce, FindsTheArtLengthAndReadsTheRecordFields)
{
    const std::string comments = comment_block({"hello"});
    const ArtExtent extent = locate_art(bytes_of("ART" + comments + sauce_record(80, 300, 1)));
    EXPECT_EQ(extent.length, 3u);
    ASSERT_TRUE(extent.sauce.has_value());
    EXPECT_EQ(extent.sauce->data_type, 1);
    EXPECT_EQ(extent.sauce->file_type, 1);
    EXPECT_EQ(extent.sauce->width, 80);
    // 300 is 12Ch, stored as 2Ch then 01h, so reading the low byte alone would give 44.
    EXPECT_EQ(extent.sauce->lines, 300);
    EXPECT_EQ(extent.sauce->comment_lines, 1);
}

TEST(AnsiSauce, TakesAFileWithoutAWholeRecordAsArt)
{
    // The cut leaves 100 of 128 bytes with the SAUCE tag still in front, so the tag alone must not
    // count as a record.
    const std::string short_record = sauce_record(80, 1).substr(0, 100);
    const ArtExtent extent = locate_art(bytes_of(short_record));
    EXPECT_EQ(extent.length, short_record.size());
    EXPECT_FALSE(extent.sauce.has_value());
}

TEST(AnsiSauce, AcceptsOnlyCharacterArtEightyColumnsWide)
{
    struct Case {
        const char* what;
        std::string record;
        const char* fault; // nullptr: accepted
    };
    // With data type 0 a width of 132 is accepted, while the same width under data type 1 is a
    // fault.
    const Case cases[] = {
        {"80 columns", sauce_record(80, 3), nullptr},
        {"no width given", sauce_record(0, 0), nullptr},
        {"no data type", sauce_record(132, 3, 0, 0), nullptr},
        {"132 columns", sauce_record(132, 3), "SAUCE gives a width of 132 columns"},
        {"40 columns", sauce_record(40, 3), "width of 40 columns"},
        {"binary text", sauce_record(80, 3, 0, 5), "SAUCE data type 5 is not character art"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageResult result = convert("X" + END_MARK + c.record, ROWS);
        if (c.fault == nullptr) {
            EXPECT_TRUE(result.ok());
            continue;
        }
        // This has to be an ASSERT, because the next lines read faults[0].
        ASSERT_EQ(result.faults.size(), 1u);
        EXPECT_EQ(result.faults[0].row, 0) << "a whole-file fault";
        EXPECT_NE(result.faults[0].message.find(c.fault), std::string::npos) << result.faults[0].message;
    }
}

} // namespace
} // namespace cellview::ansi
