// Art from anywhere, converted for viewing: the sequences real files hold,
// the SAUCE fields that change how art looks, binary text, and the
// promise that viewing gives an image for any bytes.
#include "ansi_test_support.h"
#include "art/ansi.h"
#include "art/art_view.h"
#include "art/vga_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace cellview::ansi {
namespace {

using testing::bytes_of;
using testing::comment_block;
using testing::sauce_record;

ViewedArt view(const std::string& text, const std::string& name = "art.ans")
{
    return view_art(bytes_of(text), name);
}

// A SAUCE record with the flags byte and the font name set as well.
std::string sauce_with(uint16_t width, uint8_t flags, const std::string& font = "", uint8_t data_type = 1,
                       uint8_t file_type = 1)
{
    // sauce_record has already filled these places, so the bytes are overwritten in the finished
    // record and its length stays 128.
    std::string record = sauce_record(width, 0, 0, data_type);
    record[95] = static_cast<char>(file_type);
    record[105] = static_cast<char>(flags);
    // The font name takes the last 22 bytes, 106 to 127. They are cleared first because the record
    // is filled with spaces, and the NULs then end a shorter name. The font must be at most 22
    // characters long, or the second replace would make the record longer than 128 bytes.
    record.replace(106, 22, std::string(22, '\0'));
    record.replace(106, font.size(), font);
    return record;
}

TEST(AnsiView, PlaysEachRuleOfArtInTheWildIntoTheCellItNames)
{
    struct Case {
        const char* what;
        std::string bytes;
        int row;
        int column;
        uint16_t cell;
    };
    // A full row leaves the cursor at the start of row 1, so the CR LF in the first case carries
    // the Y on to row 2.
    const std::string full_row(80, '.');
    // An erased cell holds character 0, foreground 0 and the current background: after SGR 41 it
    // is 40h. Palette colours become the nearest VGA one: index 203 is (255, 95, 95), closest to
    // bright red (255, 85, 85), hence 0Ch. Index 21 is pure blue, but a background without iCE may
    // only be one of the dark eight, hence 17h. In 38;5;2;44 the colour takes just the 5 and the
    // 2, so 44 still sets the blue background and the result is 12h.
    const Case cases[] = {
        {"80 columns, CR LF, then a character lands two rows down", full_row + "\r\nY", 2, 0,
         make_cell('Y', 0x07)},
        {"ESC[7h and ESC[7l are no-ops", "\x1b[7h\x1b[7lY", 0, 0, make_cell('Y', 0x07)},
        {"a lone ESC is skipped and the next byte drawn", "\x1b(Y", 0, 0, make_cell('(', 0x07)},
        {"an unknown final byte is skipped", "\x1b[2zY", 0, 0, make_cell('Y', 0x07)},
        {"ESC[K erases in the current background", "AB\x1b[D\x1b[41m\x1b[K", 0, 1, make_cell(0, 0x40)},
        {"ESC[K keeps the cells before the cursor", "AB\x1b[D\x1b[41m\x1b[K", 0, 0, make_cell('A', 0x07)},
        {"ESC[1K erases up to and with the cursor", "ABC\x1b[2D\x1b[1K", 0, 1, 0},
        {"ESC[1K keeps the cells after the cursor", "ABC\x1b[2D\x1b[1K", 0, 2, make_cell('C', 0x07)},
        {"ESC[2K erases the whole row", "ABC\x1b[2D\x1b[44m\x1b[2K", 0, 2, make_cell(0, 0x10)},
        {"ESC[J erases to the end of the art", "AB\r\nCD\x1b[1;2H\x1b[42m\x1b[J", 1, 1, make_cell(0, 0x20)},
        {"ESC[1J erases from the top to the cursor", "AB\r\nCD\x1b[1J", 0, 0, 0},
        {"ESC[2J erases in the background and homes", "AB\x1b[46m\x1b[2JZ", 0, 0, make_cell('Z', 0x37)},
        {"SGR 38;5 picks the nearest VGA colour", "\x1b[38;5;203mR", 0, 0, make_cell('R', 0x0C)},
        {"SGR 38;5 of the first 16 is that colour", "\x1b[38;5;4mB", 0, 0, make_cell('B', 0x01)},
        {"SGR 48;5 takes a dark background without iCE", "\x1b[48;5;21mB", 0, 0, make_cell('B', 0x17)},
        {"SGR 38;2 picks the nearest VGA colour", "\x1b[38;2;250;250;90mY", 0, 0, make_cell('Y', 0x0E)},
        {"SGR 48;2 sets the background", "\x1b[48;2;0;160;0mG", 0, 0, make_cell('G', 0x27)},
        {"SGR 38 then further parameters", "\x1b[38;5;2;44mG", 0, 0, make_cell('G', 0x12)},
        {"ESC[1;r;g;bt sets the foreground", "\x1b[1;255;255;255tW", 0, 0, make_cell('W', 0x0F)},
        {"ESC[0;r;g;bt sets the background", "\x1b[0;170;0;0tW", 0, 0, make_cell('W', 0x47)},
        {"SGR 90-97 are bright foregrounds", "\x1b[94mB", 0, 0, make_cell('B', 0x09)},
        {"SGR 1 twice is bold once", "\x1b[1;1;1;31mR", 0, 0, make_cell('R', 0x0C)},
        {"a tab stops at the last column", "\x1b[1;78H\tT", 0, 79, make_cell('T', 0x07)},
        {"a bare CR goes back to column 1", "ABC\rX", 0, 0, make_cell('X', 0x07)},
        {"plain CP437 text is drawn as it is", "\xc9\xcd\xbb", 0, 2, make_cell(0xBB, 0x07)},
        {"a sequence longer than 14 bytes is read whole", "\x1b[0;0;0;0;0;0;1;31mR", 0, 0,
         make_cell('R', 0x0C)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewedArt viewed = view(c.bytes);
        // The image is only as tall as the art, so the row must exist before it is read. A failed
        // ASSERT ends the whole test here, not just the one case.
        ASSERT_GT(viewed.image.rows(), c.row);
        EXPECT_EQ(viewed.image.at(c.row, c.column), c.cell);
    }
}

TEST(AnsiView, IsAsTallAsTheRowsDrawn)
{
    struct Case {
        const char* what;
        std::string bytes;
        int rows;
    };
    // The height follows the cells that were drawn, not the cursor, and is at least 1. An erase in
    // red on row 5 writes cells of 40h and so makes five rows; the same erase on black writes zero
    // words and leaves the height at 1.
    const Case cases[] = {
        {"nothing at all", "", 1},
        {"one row", "A", 1},
        {"a trailing CR LF adds no row", "A\r\nB\r\n", 2},
        {"a cursor move below without drawing adds no row", "A\x1b[20B", 1},
        {"an erase on black adds no row", "A\x1b[5;1H\x1b[K", 1},
        {"an erase in a colour draws", "A\x1b[5;1H\x1b[41m\x1b[K", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view(c.bytes).image.rows(), c.rows);
    }
}

TEST(AnsiView, WarnsOfWhatItSkipsAtItsRowAndColumn)
{
    struct Case {
        const char* what;
        std::string bytes;
        int row;
        int column;
        const char* message;
    };
    // Rows and columns in warnings count from 1. AB fills columns 1 and 2, so the ESC behind it is
    // reported at column 3, and after a CR LF the sequence starts at row 2, column 1.
    const Case cases[] = {
        {"a lone ESC", "AB\x1b(", 1, 3, "the ESC is skipped"},
        {"an unknown final byte", "\r\n\x1b[2z", 2, 1, "unsupported escape sequence ESC[2z"},
        {"a sequence cut off by the end", "A\x1b[12", 1, 2, "not finished"},
        {"an unknown SGR parameter", "\x1b[58;5;1m", 1, 1, "SGR parameter 58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewedArt viewed = view(c.bytes);
        // Exactly one warning is wanted, so a skipped sequence must not be reported a second time
        // for its remaining bytes.
        ASSERT_EQ(viewed.warnings.size(), 1u);
        EXPECT_EQ(viewed.warnings[0].row, c.row);
        EXPECT_EQ(viewed.warnings[0].column, c.column);
        EXPECT_NE(viewed.warnings[0].message.find(c.message), std::string::npos)
            << viewed.warnings[0].message;
    }
}

TEST(AnsiView, ReadsTheSauceFieldsThatChangeHowArtLooks)
{
    // Without a record these are the defaults that the cases below move away from.
    const ViewedArt plain = view("A");
    EXPECT_FALSE(plain.look.ice_colours);
    EXPECT_EQ(plain.look.width, 80);
    EXPECT_TRUE(plain.look.title.empty());

    const ViewedArt titled = view("A\x1a" + sauce_record(80, 1));
    // The record pads its title with spaces, so equality here also shows that the padding is taken
    // off.
    EXPECT_EQ(titled.look.title, "Test card");

    const ViewedArt ice = view("\x1b[5;44mA\x1a" + sauce_with(80, 0x01));
    EXPECT_TRUE(ice.look.ice_colours);
    // SGR 5 sets bit 7, 80h, 44 gives 10h and the light grey front 07h, which makes 97h. Under iCE
    // colours that is a steady bright blue background, number 9.
    EXPECT_EQ(ice.image.at(0, 0), make_cell('A', 0x97));

    // Palette index 12 is bright blue, VGA colour 9, so the same 97h is reached without SGR 5.
    EXPECT_EQ(view("\x1b[48;5;12mA\x1a" + sauce_with(80, 0x01)).image.at(0, 0), make_cell('A', 0x97));
    // Letter spacing sits in bits 1 and 2 of the flags, 02h for 8 dots and 04h for 9. The aspect
    // uses the two bits above them, where 08h asks for the legacy shape and 10h does not.
    EXPECT_EQ(view("A" + sauce_with(80, 0x02)).look.letter_spacing, 8);
    EXPECT_EQ(view("A" + sauce_with(80, 0x04)).look.letter_spacing, 9);
    EXPECT_TRUE(view("A" + sauce_with(80, 0x08)).look.legacy_aspect);
    EXPECT_FALSE(view("A" + sauce_with(80, 0x10)).look.legacy_aspect);
    EXPECT_TRUE(view("A" + sauce_with(80, 0, "IBM VGA50")).look.lines_50);
    EXPECT_FALSE(view("A" + sauce_with(80, 0, "IBM VGA")).look.lines_50);
}

// The font IBM VGA50 is the 8x8 font of 80x50 text, with or without the
// code page that editors add to its name; any other font is 80x25.
TEST(AnsiView, TakesArtDrawnInTheVga50FontFor80x50WhateverItsCodePage)
{
    struct Case {
        const char* font;
        bool lines_50;
    };
    // EGA43 is also a font for more than 25 lines, yet only the VGA50 name turns lines_50 on.
    const Case cases[] = {
        {"IBM VGA50", true}, {"IBM VGA50 437", true}, {"IBM VGA50 850", true},
        {"IBM VGA", false},  {"IBM VGA 437", false},  {"IBM EGA43", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        EXPECT_EQ(view("A" + sauce_with(80, 0, c.font)).look.lines_50, c.lines_50);
    }
}

// A SAUCE width of 0 says nothing: the art is 80 columns wide, as without
// a record, and wraps after column 80.
TEST(AnsiView, TakesASauceWidthOfZeroFor80Columns)
{
    const ViewedArt art = view(std::string(81, 'w') + "\x1a" + sauce_with(0, 0));
    EXPECT_EQ(art.look.width, COLUMNS);
    ASSERT_EQ(art.image.rows(), 2);
    EXPECT_EQ(art.image.at(0, COLUMNS - 1), make_cell('w', 0x07));
    EXPECT_EQ(art.image.at(1, 0), make_cell('w', 0x07));
    // Only one w is left for the second row, and a zero here also shows that the 1Ah behind the
    // art is not drawn.
    EXPECT_EQ(art.image.at(1, 1), 0);
    EXPECT_TRUE(art.warnings.empty());
}

TEST(AnsiView, WrapsAtTheSauceWidthAndKeepsEveryColumnOfWiderArt)
{
    // Forty characters fill the first row and the 41st opens the second. Column 40 of row 0 must
    // stay empty, as an n there would mean the art had wrapped at 80.
    const ViewedArt narrow = view(std::string(41, 'n') + "\x1a" + sauce_with(40, 0));
    EXPECT_EQ(narrow.image.at(1, 0), make_cell('n', 0x07));
    EXPECT_EQ(narrow.image.at(0, 40), 0);
    EXPECT_TRUE(narrow.warnings.empty());

    // 80 + 80 + 1 characters at a width of 160 fill one row and leave the c at (1, 0). The change
    // from a to b at column 80 shows that the right half is neither dropped nor folded onto a
    // second row.
    const ViewedArt wide = view(std::string(80, 'a') + std::string(80, 'b') + "c\x1a" + sauce_with(160, 0));
    EXPECT_EQ(wide.image.rows(), 2);
    EXPECT_EQ(wide.image.columns(), 160);
    EXPECT_EQ(wide.image.at(0, 79), make_cell('a', 0x07));
    EXPECT_EQ(wide.image.at(0, 80), make_cell('b', 0x07));
    EXPECT_EQ(wide.image.at(0, 159), make_cell('b', 0x07));
    EXPECT_EQ(wide.image.at(1, 0), make_cell('c', 0x07));
    EXPECT_TRUE(wide.warnings.empty()) << wide.warnings[0].message;
}

TEST(AnsiView, ReadsBinaryTextAsCharacterAndAttributePairs)
{
    // 161 cells are one more than a row of 160, so the last cell falls on a second row. The
    // letters run round the alphabet, which lets a cell be told by its index: cell 100 is 'a' +
    // 22, a w.
    std::string pairs;
    for (int cell = 0; cell < 161; ++cell)
        pairs += std::string{static_cast<char>('a' + cell % 26), static_cast<char>(0x1E)};

    // The capital ending must work like .bin, and with no record the width is 160.
    const ViewedArt by_name = view(pairs, "ART.BIN");
    EXPECT_EQ(by_name.look.kind, ArtKind::BinaryText);
    EXPECT_EQ(by_name.look.width, 160);
    EXPECT_EQ(by_name.image.rows(), 2);
    EXPECT_EQ(by_name.image.columns(), 160) << "every column is kept";
    EXPECT_EQ(by_name.image.at(0, 100), make_cell('a' + 100 % 26, 0x1E));
    EXPECT_EQ(by_name.image.at(1, 0), make_cell('a' + 160 % 26, 0x1E));
    EXPECT_EQ(by_name.image.at(1, 1), 0);

    // SAUCE gives binary text its width in the file type, in pairs of columns.
    const ViewedArt by_sauce = view(pairs + "\x1a" + sauce_with(0, 0, "", 5, 20), "art.dat");
    EXPECT_EQ(by_sauce.look.width, 40);
    // 161 cells at 40 a row fill four rows and leave one cell over, and the row that is only begun
    // counts too.
    EXPECT_EQ(by_sauce.image.rows(), 5);
    EXPECT_EQ(by_sauce.image.at(1, 0), make_cell('a' + 40 % 26, 0x1E));
    // The image is as wide as the art.
    EXPECT_EQ(by_sauce.image.columns(), 40);
    EXPECT_EQ(by_name.image.columns(), 160);
    EXPECT_EQ(by_name.image.at(0, 159), make_cell('a' + 159 % 26, 0x1E));
}

// Bytes that look like compressed data: every value about as often.
std::string scrambled_bytes(size_t count)
{
    std::string bytes;
    // The fixed seed gives the same bytes on every run, so a threshold in not_text_art cannot pass
    // one time and fail the next.
    uint32_t state = 12345;
    for (size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on and which is well
        // defined.
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the low bits of such a generator repeat after short
        // periods; the lowest byte would start again after 256 steps.
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Art whose blank cells are NUL, as some editors save it: a quarter of
// its bytes.
std::string art_with_nul_blanks()
{
    std::string art;
    // The NUL runs are built with a count and a fill character. Written inside a literal they
    // would end it, since a plain literal is read only up to its first NUL.
    for (int row = 0; row < 20; ++row)
        art += "\x1b[1;3" + std::to_string(row % 8) + "m" + std::string(20, '\0') + "\xdb\xdb\xb2\xb1 word " +
               std::string(10, '\0') + "\xdc\xdf\r\n";
    return art;
}

TEST(AnsiView, TellsTextArtFromOtherFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        const char* reason; // nullptr: text art
    };
    // Signatures are tested from both sides. BMX and MZ in plain words show that two letters do
    // not make a bitmap or a program, and 60h EAh before words is not an ARJ archive. Some marks
    // lie further in: the MOD tag at byte 1080, the bitmap's header size 28h at byte 14. Literals
    // are split after \x7f and \x20 because the E or f that follows would be read as another hex
    // digit. A given length, as in the WAV case, keeps the NULs inside.
    const Case cases[] = {
        {"ANSI art", "\x1b[31mHello\r\n", "a.ans", nullptr},
        {"CP437 text with a few glyphs below 20h", "\x01 smile \x02 and \x03 hearts, then plain words",
         "a.nfo", nullptr},
        {"binary text, whatever its bytes", std::string(64, '\x01'), "a.bin", nullptr},
        {"ANSI art that draws its blanks as NUL bytes", "\x1b[44m" + std::string(300, '\0') + "\xdb\r\n",
         "a.ans", nullptr},
        {"control characters as glyphs among words",
         "\x01\x02 happy faces, \x0e notes and \x10 arrows, drawn in a line of plain words as art has "
         "them\r\n",
         "a.ans", nullptr},
        {"words that begin as a signature would", "BMX riders and MZ letters\r\n", "a.asc", nullptr},
        {"words that begin as an ARJ archive would", "`\xea quoted, as a CP437 omega\r\n", "a.asc", nullptr},
        {"an ARJ archive",
         std::string("\x60\xea\x28\x00\x1e\x0b\x01\x02\x10\x00\x02", 11) + std::string(60, '\0'), "a.ans",
         "is an ARJ archive"},
        {"an empty file", "", "a.ans", "is empty"},
        {"a picture", "\x89PNG\r\n\x1a\n" + std::string(200, '\0'), "a.ans", "is a PNG image"},
        {"a GIF", "GIF89a" + std::string(40, '\x01'), "a.ans", "is a GIF image"},
        {"a JPEG", "\xff\xd8\xff\xe0" + std::string(40, '\0'), "a.ans", "is a JPEG image"},
        {"a bitmap", "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4) + std::string(40, '\0'),
         "a.ans", "is a BMP image"},
        {"a music module named .ans", std::string(1080, ' ') + "M.K." + std::string(100, '\0'), "a.ans",
         "is a MOD music module"},
        {"an XM module", "Extended Module: tune" + std::string(100, '\0'), "a.ans", "is an XM music module"},
        {"an M4A",
         std::string("\0\0\0\x20"
                     "ftypM4A \0\0\0\0",
                     16) +
             std::string(40, '\0'),
         "a.ans", "is an MP4/M4A audio file"},
        {"an MP3", "ID3\x03" + std::string(40, '\0'), "a.ans", "is an MP3 audio file"},
        {"a WAV", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), "a.ans", "is a WAV audio file"},
        {"a DOS program", "MZ" + std::string(6, '\x01') + std::string("\x04\0", 2) + std::string(80, '\0'),
         "a.ans", "is an executable"},
        {"a Linux program",
         "\x7f"
         "ELF\x02\x01" +
             std::string(60, '\0'),
         "a.ans", "is an executable"},
        {"a PDF", "%PDF-1.4\n%\xe2\xe3", "a.ans", "is a PDF document"},
        {"a Word document", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + std::string(40, '\0'),
         "a.ans", "is a Microsoft Office document"},
        {"a gzip archive", "\x1f\x8b\x08" + std::string(40, '\0'), "a.ans", "is a gzip archive"},
        {"SAUCE naming a bitmap", "data" + sauce_with(0, 0, "", 2), "a.ans", "bitmap image"},
        {"SAUCE naming an executable", "data" + sauce_with(0, 0, "", 8), "a.ans", "executable"},
        {"art with NUL for its blanks", art_with_nul_blanks(), "a.ans", nullptr},
        {"NUL bytes alone, blank cells", std::string(200, '\0'), "a.ans", nullptr},
        {"a picture with no more than its signature", "\x89PNG\r\n\x1a\n" + scrambled_bytes(400), "a.ans",
         "is a PNG image"},
        {"compressed data, which has no signature", scrambled_bytes(4000), "a.ans", "control bytes"},
        {"a program",
         "\x7f"
         "ELF\x02\x01\x01" +
             std::string(9, '\0') + "\x03\x00\x3e\x00\x01" + std::string(7, '\0') + scrambled_bytes(600),
         "a.ans", "is an executable"},
        {"XBin, whose bytes are binary", "XBIN\x1a\x02\x00\x01\x00\x10\x00" + scrambled_bytes(400), "a.ans",
         nullptr},
        {"Avatar, made of commands", std::string(40, '\x16') + "\x01\x1f" + scrambled_bytes(20), "a.avt",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name matters as well as the bytes: 64 bytes of 01h are accepted as a.bin. An empty
        // answer means that the file may be shown as text art.
        const std::string reason = not_text_art(bytes_of(c.bytes), c.name);
        if (c.reason == nullptr) {
            EXPECT_EQ(reason, "");
        } else {
            // Only a part of the reason is compared, and the whole text is printed when it is not
            // found.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

TEST(AnsiView, GivesAnImageForAnyBytesWithinItsBounds)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each round moves the cursor down 7999 rows and erases from the top to there in blue. Done
    // literally, 2000 rounds over 8000 rows of 80 cells would be 1,280,000,000 cell writes, so
    // this case is about running time as much as size.
    std::string erases = "\x1b[44m";
    for (int i = 0; i < 2000; ++i)
        erases += "\x1b[7999B\x1b[1J";
    const Case cases[] = {
        {"endless line feeds", std::string(100000, '\n') + "X"},
        {"a cursor far below", "\x1b[99999BX\x1b[99999BX"},
        {"erases of the tallest image again and again", erases},
        {"nothing but broken sequences", std::string(5000, '\x1b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewedArt viewed = view(c.bytes);
        EXPECT_GE(viewed.image.rows(), 1);
        EXPECT_LE(viewed.image.rows(), TALLEST_VIEWED_ROWS);
        // 5000 broken sequences could give as many warnings, so the list is capped; the test
        // allows one entry beyond the constant.
        EXPECT_LE(viewed.warnings.size(), FAULTS_SHOWN_PER_FILE + 1);
    }
}

TEST(VgaColours, FindTheNearestOfTheSixteen)
{
    // Passing false keeps the choice to the eight dark colours, so white becomes light grey, 7,
    // and palette index 9 becomes red, 4, in place of 12. Indexes from 232 are greys of 8 + 10 *
    // (n - 232). For 244 that is 128, a little nearer to 170 than to 85, hence 7; for 255 it is
    // 238, nearest to white.
    EXPECT_EQ(nearest_vga_colour(0, 0, 0), 0);
    EXPECT_EQ(nearest_vga_colour(255, 255, 255), 15);
    EXPECT_EQ(nearest_vga_colour(170, 85, 0), 6);
    EXPECT_EQ(nearest_vga_colour(255, 255, 255, false), 7);
    EXPECT_EQ(vga_colour_of_xterm_index(9), 12);
    EXPECT_EQ(vga_colour_of_xterm_index(9, false), 4);
    EXPECT_EQ(vga_colour_of_xterm_index(232), 0);
    EXPECT_EQ(vga_colour_of_xterm_index(244), 7);
    EXPECT_EQ(vga_colour_of_xterm_index(255), 15);
}

} // namespace
} // namespace cellview::ansi
