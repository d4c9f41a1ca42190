// The formats of the art editors, each read from a small file of our own
// (tests/fixtures/formats, written by make_fixtures.py there): XBin with
// and without compression, its font (256 or 512 characters, any height)
// and palette; ADF; IDF; Tundra's 24-bit colours in a palette of 16;
// PCBoard's and Avatar's codes; UTF-8 ANSI; and how a file's format is
// chosen from its header, its SAUCE record and its name.
#include "ansi_test_support.h"
#include "art/art_view.h"
#include "art/sauce.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace cellview::ansi {
namespace {

using testing::bytes_of;

// Reads small files in each format through view_art and compares cells, font, palette, look and
// warnings. One drawing, plain.xb, is checked by hand and then serves as the reference for the
// other binary formats. The font and palette the files bring are worked out again here by formula,
// and short or broken XBin files are built in memory. This function loads raw bytes; view_fixture
// also passes on the file's name, since its ending helps to choose the reader. It returns a value,
// so it can only EXPECT: a file that does not open gives an empty vector and the test runs on.
std::vector<uint8_t> fixture(const std::string& name)
{
    // Binary mode keeps CR LF and 1Ah as they are on platforms whose text mode changes them.
    std::ifstream in(std::string(FORMAT_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ViewedArt view_fixture(const std::string& name)
{
    return view_art(fixture(name), name);
}

// The generator's font: each glyph's scan lines a pattern of its code.
std::vector<uint8_t> fixture_font(int glyphs, int height)
{
    std::vector<uint8_t> bits;
    for (int code = 0; code < glyphs; ++code) {
        for (int line = 0; line < height; ++line)
            bits.push_back(static_cast<uint8_t>(((code * 7 + line * 13) ^ (code >> 3)) & 0xFF));
    }
    return bits;
}

std::array<uint8_t, 48> fixture_palette()
{
    std::array<uint8_t, 48> dac{};
    // The values are 6-bit DAC levels, 0 to 63, in the order red, green, blue. Colour 5 is (23,
    // 48, 55); for colour 6 the blue is 66, which the mask brings back to 2.
    for (int i = 0; i < 16; ++i) {
        dac[static_cast<size_t>(i * 3)] = static_cast<uint8_t>((i * 4 + 3) & 63);
        dac[static_cast<size_t>(i * 3 + 1)] = static_cast<uint8_t>((63 - i * 3) & 63);
        dac[static_cast<size_t>(i * 3 + 2)] = static_cast<uint8_t>((i * 11) & 63);
    }
    return dac;
}

// Looks for a part of the text in each warning, so a test names only the words it cares about and
// other warnings may be present.
bool has_warning(const ViewedArt& art, const std::string& part)
{
    for (const Diagnostic& warning : art.warnings) {
        if (warning.message.find(part) != std::string::npos) return true;
    }
    return false;
}

// Puts the warnings one to a line, to be printed when an expectation fails.
std::string warnings_of(const ViewedArt& art)
{
    std::string all;
    for (const Diagnostic& warning : art.warnings)
        all += format_diagnostic("art", warning) + "\n";
    return all;
}

// The shape is compared before the bytes because two images of different shape can hold the same
// bytes: 2 rows of 80 and 4 rows of 40 both take 320.
void expect_same_cells(const CellImage& a, const CellImage& b)
{
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.columns(), b.columns());
    EXPECT_EQ(a.bytes(), b.bytes());
}

TEST(ArtFormats, ReadsTheSameDrawingFromEveryBinaryFormat)
{
    const ViewedArt plain = view_fixture("plain.xb");
    ASSERT_EQ(plain.image.rows(), 4);
    ASSERT_EQ(plain.image.columns(), 80);
    // These cells are fixed by value, since the loop below only compares with this image;
    // otherwise the readers could all agree on the same wrong drawing.
    EXPECT_EQ(plain.image.at(0, 0), make_cell(0xC9, 0x1F));
    EXPECT_EQ(plain.image.at(0, 79), make_cell(0xBB, 0x1F));
    EXPECT_EQ(plain.image.at(1, 17), make_cell(0xDB, 0x11));
    EXPECT_EQ(plain.image.at(2, 0), make_cell('c', 0x0E));
    EXPECT_EQ(plain.image.at(3, 3), make_cell(0xDB, 0x37));
    EXPECT_FALSE(plain.font);
    EXPECT_FALSE(plain.palette);
    EXPECT_TRUE(plain.warnings.empty()) << warnings_of(plain);

    // The same cells must come out whether the file is compressed or brings its own font and
    // palette, and art from these formats counts as binary text in its look.
    for (const char* name : {"compressed.xb", "font_and_palette.xb", "drawing.adf", "drawing.idf"}) {
        SCOPED_TRACE(name);
        const ViewedArt art = view_fixture(name);
        expect_same_cells(art.image, plain.image);
        EXPECT_TRUE(art.warnings.empty()) << warnings_of(art);
        EXPECT_EQ(art.look.kind, ArtKind::BinaryText);
    }
}

TEST(ArtFormats, KeepsTheFontAndPaletteEachFormatBrings)
{
    struct Case {
        const char* name;
        int height;
        int glyphs;
        bool palette;
        bool ice_colours;
    };
    const Case cases[] = {
        {"font_and_palette.xb", 16, 256, true, true},
        {"font_512_8_lines.xb", 8, 512, false, false},
        {"drawing.adf", 16, 256, true, true},
        {"drawing.idf", 16, 256, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewedArt art = view_fixture(c.name);
        // The font is optional, so it must be there before it is followed; the same holds for the
        // palette below.
        ASSERT_TRUE(art.font);
        EXPECT_EQ(art.font->height, c.height);
        EXPECT_EQ(art.font->glyphs, c.glyphs);
        EXPECT_EQ(art.font->bits, fixture_font(c.glyphs, c.height));
        // Both directions are checked: the font of 512 characters comes without a palette, and
        // none may be made up for it.
        ASSERT_EQ(art.palette.has_value(), c.palette);
        // ADF's 16 colours are taken from their places among the EGA's 64.
        if (c.palette) {
            EXPECT_EQ(art.palette->dac, fixture_palette());
        }
        EXPECT_EQ(art.look.ice_colours, c.ice_colours);
    }
    // This file also has its own size, 40 by 3, so the reader must take both numbers from the
    // header and not assume 80 columns.
    const ViewedArt narrow = view_fixture("font_512_8_lines.xb");
    EXPECT_EQ(narrow.image.columns(), 40);
    EXPECT_EQ(narrow.image.rows(), 3);
    EXPECT_EQ(narrow.image.at(0, 39), make_cell(0xBB, 0x1F));

    const ViewedArt titled = view_fixture("font_and_palette.xb");
    EXPECT_EQ(titled.look.title, "Own looks");
    EXPECT_EQ(titled.look.author, "Tester");
    EXPECT_EQ(titled.look.group, "Cellview");
    // Title, author and group are read from the look; the date is checked in the SAUCE record that
    // locate_art returns.
    const ArtExtent extent = locate_art(fixture("font_and_palette.xb"));
    ASSERT_TRUE(extent.sauce);
    EXPECT_EQ(extent.sauce->date, "20261225");
}

TEST(ArtFormats, GivesWideArtAtItsOwnWidthAndSaysItIsCutOnScreen)
{
    const ViewedArt wide = view_fixture("wide.xb");
    EXPECT_EQ(wide.image.columns(), 120);
    EXPECT_EQ(wide.look.width, 120);
    // Column 119 is the last one, so nothing is cut from the image itself; the warning speaks only
    // of the screen.
    EXPECT_EQ(wide.image.at(0, 119), make_cell(0xBB, 0x1F));
    EXPECT_TRUE(has_warning(wide, "120 columns wide")) << warnings_of(wide);
}

// An XBin of `cells` cells, one row, with `data` as its compressed cells.
std::vector<uint8_t> compressed_xbin(uint16_t cells, const std::string& data, uint8_t flags = 0x04)
{
    // The header is 11 bytes: the five-byte mark, the width with its low byte first, a height of
    // 1, a font height of 10h and the flags. The lengths are given because the height holds a NUL.
    // Flag 04h means compressed cells, 01h a palette and 02h a font, which later tests use to make
    // other files.
    std::string file = std::string("XBIN\x1a", 5) + static_cast<char>(cells & 0xFF) +
                       static_cast<char>(cells >> 8) + std::string("\x01\x00\x10", 3) +
                       static_cast<char>(flags) + data;
    return bytes_of(file);
}

TEST(ArtFormats, DecodesEachKindOfXBinRun)
{
    struct Case {
        const char* what;
        std::string data;
        std::vector<uint16_t> cells;
    };
    // The top two bits of a run's first byte give its kind and the low six its count less one. 01h
    // is two plain pairs. 42h is one character followed by three attributes, 82h one attribute
    // followed by three characters. C3h repeats one pair four times. The literals are split
    // because letters such as A to F after \x01 would be read as hex digits.
    const Case cases[] = {
        {"plain pairs",
         std::string("\x01"
                     "A\x1f"
                     "B\x2e",
                     5),
         {make_cell('A', 0x1F), make_cell('B', 0x2E)}},
        {"one character, its attributes",
         std::string("\x42"
                     "C\x01\x02\x03",
                     5),
         {make_cell('C', 1), make_cell('C', 2), make_cell('C', 3)}},
        {"one attribute, its characters",
         std::string("\x82\x4e"
                     "xyz",
                     5),
         {make_cell('x', 0x4E), make_cell('y', 0x4E), make_cell('z', 0x4E)}},
        {"one cell repeated",
         std::string("\xc3"
                     "D\x07",
                     3),
         {make_cell('D', 7), make_cell('D', 7), make_cell('D', 7), make_cell('D', 7)}},
        {"runs one after another",
         std::string("\xc0"
                     "E\x01\x00"
                     "F\x02",
                     6),
         {make_cell('E', 1), make_cell('F', 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The width is set to the number of cells expected, so the whole run lies on row 0 and the
        // file asks for no more than the data gives.
        const ViewedArt art =
            view_art(compressed_xbin(static_cast<uint16_t>(c.cells.size()), c.data), "run.xb");
        ASSERT_EQ(art.image.columns(), static_cast<int>(c.cells.size()));
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(art.image.at(0, static_cast<int>(i)), c.cells[i]) << i;
        EXPECT_TRUE(art.warnings.empty()) << warnings_of(art);
    }
}

TEST(ArtFormats, SaysWhatIsWrongWithAnXBinAndShowsWhatItCan)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* warning;
    };
    // C1h gives two of the four cells asked for. 03h promises four pairs, but only one is whole,
    // so half a pair does not count as a cell. A palette needs 48 bytes and finds 20; a font of 16
    // lines needs 16 * 256 = 4096 and finds 200.
    const Case cases[] = {
        {"cells run out",
         compressed_xbin(4, std::string("\xc1"
                                        "A\x07",
                                        3)),
         "ends after 2 of its 4 cells"},
        {"a run cut off",
         compressed_xbin(4, std::string("\x03"
                                        "A\x07"
                                        "B",
                                        4)),
         "ends after 1 of its 4 cells"},
        {"a palette cut off", compressed_xbin(1, std::string(20, '\x01'), 0x01),
         "ends inside its XBin palette"},
        {"a font cut off", compressed_xbin(1, std::string(200, '\x01'), 0x02), "ends inside its XBin font"},
        {"a font of 0 scan lines",
         [] {
             // 5000 bytes would be enough for a font of the usual 16 lines, so it is the height
             // that must be refused and not the amount of data.
             std::vector<uint8_t> file = compressed_xbin(1, std::string(5000, '\x01'), 0x02);
             // Byte 9 of the header is the font height: five bytes of mark, two of width and two
             // of height come before it.
             file[9] = 0;
             return file;
         }(),
         "font of 0 scan lines"},
        {"a font of 33 scan lines",
         [] {
             // 33 * 256 is 8448, less than the 9000 bytes given, so again only the height is at
             // fault.
             std::vector<uint8_t> file = compressed_xbin(1, std::string(9000, '\x01'), 0x02);
             file[9] = 33;
             return file;
         }(),
         "font of 33 scan lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewedArt art = view_art(c.file, "broken.xb");
        EXPECT_TRUE(has_warning(art, c.warning)) << warnings_of(art);
        // A broken file still gives an image of at least one row.
        EXPECT_GE(art.image.rows(), 1);
    }
}

TEST(ArtFormats, DrawsTundraColoursFromTheSixteenItUsesMost)
{
    const ViewedArt art = view_fixture("drawing.tnd");
    EXPECT_TRUE(art.warnings.empty()) << warnings_of(art);
    ASSERT_TRUE(art.palette);
    ASSERT_EQ(art.image.rows(), 4);
    // Each drawn cell shows the 24-bit colours it was drawn in, at 6 bits.
    const auto colour = [&](int index) {
        const auto& dac = art.palette->dac;
        const size_t at = static_cast<size_t>(index) * 3;
        return static_cast<uint32_t>(dac[at] << 16 | dac[at + 1] << 8 | dac[at + 2]);
    };
    struct Case {
        int row, column;
        char character;
        uint32_t foreground, background; // 6-bit DAC values
    };
    const Case cases[] = {
        {1, 2, 'T', 0x3F1500, 0x002A3F}, {1, 3, 'u', 0x002A3F, 0x153F15}, {1, 15, 's', 0x002A3F, 0x000000},
        {3, 0, 'A', 0x3F3F3F, 0x000000}, {3, 3, 'D', 0x3F3F3F, 0x000000}, {3, 5, 'F', 0x3F3F3F, 0x15153F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.character));
        const uint16_t cell = art.image.at(c.row, c.column);
        EXPECT_EQ(character_of(cell), static_cast<uint8_t>(c.character));
        EXPECT_EQ(colour(foreground_of(attribute_of(cell))), c.foreground);
        // The shift keeps all four background bits, so a background from 8 to 15 is looked up as
        // itself.
        EXPECT_EQ(colour(attribute_of(cell) >> 4), c.background);
    }
    EXPECT_EQ(art.image.at(0, 0), 0) << "a cell never drawn stays black";
    // A cell never drawn is a zero word and shows palette entry 0, so that entry must be black or
    // the empty parts would be coloured.
    EXPECT_EQ(colour(0), 0u);
    EXPECT_TRUE(art.look.ice_colours);

    const ViewedArt many = view_fixture("twenty_colours.tnd");
    EXPECT_TRUE(has_warning(many, "uses 21 colours; the 16 used most are its palette")) << warnings_of(many);
    ASSERT_TRUE(many.palette);
    // An attribute below 10h has background 0. With more colours than places, the black behind
    // these twenty cells must still be kept, and at entry 0.
    for (int column = 0; column < 20; ++column)
        EXPECT_LT(attribute_of(many.image.at(0, column)), 0x10) << "on black";
}

TEST(ArtFormats, PlaysPcboardAndAvatarCodesAsTheirBoardsDid)
{
    struct Case {
        const char* file;
        int row, column;
        uint16_t cell;
    };
    // The table counts rows and columns from 0, the codes from 1. In an @X code the first hex
    // digit is the background and the second the foreground, so @X1F is white on blue, the same
    // order as in the attribute byte.
    const Case cases[] = {
        {"drawing.pcb", 0, 0, make_cell('F', 0x1F)},
        {"drawing.pcb", 0, 8, make_cell('w', 0x1F)},
        {"drawing.pcb", 1, 0, make_cell('o', 0x4E)},
        {"drawing.pcb", 1, 19, make_cell('c', 0x0A)}, // @POS:20@ moved to column 20
        {"drawing.pcb", 2, 0, make_cell('c', 0x3B)},  // @PAUSE@ draws nothing
        {"drawing.pcb", 2, 10, make_cell(0, 0x30)},   // @CLREOL@ in the background
        {"drawing.pcb", 3, 11, make_cell('@', 0x3B)}, // a lone @ is text
        {"clears.pcb", 0, 0, make_cell('a', 0x2F)},   // @CLS@ cleared "gone"
        {"drawing.avt", 0, 0, make_cell('A', 0x1F)},
        {"drawing.avt", 0, 7, make_cell(0xDB, 0x0E)}, // ^Y repeats
        {"drawing.avt", 0, 11, make_cell(0xDB, 0x0E)},
        {"drawing.avt", 0, 12, make_cell('!', 0x0E)},
        {"drawing.avt", 2, 9, make_cell('a', 0x4F)},  // ^V^H to row 3, column 10
        {"drawing.avt", 2, 15, make_cell('X', 0x4F)}, // two left, one right
        {"drawing.avt", 3, 0, make_cell('A', 0x4A)},  // ANSI inside Avatar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row) + " column " +
                     std::to_string(c.column));
        const ViewedArt art = view_fixture(c.file);
        // The image ends with the last row drawn, so the row is checked before its cell is read.
        ASSERT_GT(art.image.rows(), c.row);
        EXPECT_EQ(art.image.at(c.row, c.column), c.cell);
    }
    // Hex digits in either case; the X in upper case only.
    EXPECT_EQ(view_art(bytes_of("@X1fhi"), "a.pcb").image.at(0, 0), make_cell('h', 0x1F));
    // The lower-case form is not a code, so its @ is drawn as text and the colours stay at 07h.
    EXPECT_EQ(view_art(bytes_of("@x1fhi"), "a.pcb").image.at(0, 0), make_cell('@', 0x07));
    const ViewedArt pcboard = view_fixture("drawing.pcb");
    EXPECT_EQ(pcboard.look.kind, ArtKind::Character);
    EXPECT_TRUE(pcboard.warnings.empty()) << warnings_of(pcboard);
}

TEST(ArtFormats, DrawsUtf8ArtInCp437WithTheNearestShapeWhereItHasNone)
{
    const ViewedArt art = view_fixture("drawing_utf8.ans");
    struct Case {
        int row, column;
        uint8_t character;
    };
    // Characters that CP437 holds are taken over as they are, among them the u with two dots, 81h.
    // The others become the nearest shape it has.
    const Case cases[] = {
        {0, 0, 0xC9},  {0, 1, 0xCD},  {0, 3, 0xBB},                             // CP437's own
        {0, 5, 0xC4},  {0, 6, 0xB3},                                            // heavy lines as light
        {0, 8, 0xDF},  {0, 9, 0xDC},                                            // quadrants as halves
        {0, 11, 0xB2}, {0, 12, 0xB0},                                           // Braille as shades
        {1, 1, 0x81},  {1, 4, '"'},   {1, 11, '"'}, {2, 0, 0xC8}, {2, 3, 0xBC}, // letters, quotes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.column));
        EXPECT_EQ(character_of(art.image.at(c.row, c.column)), c.character);
    }
    EXPECT_EQ(attribute_of(art.image.at(0, 0)), 0x0B);
    // The heavy lines, quadrants and Braille cells listed above are six replacements and the two
    // quotes make eight, one warning for each.
    ASSERT_EQ(art.warnings.size(), 8u) << warnings_of(art);
    // The position is that in the file's text and not on the screen: the line is drawn in the
    // sixth column but reported at 13.
    EXPECT_EQ(format_diagnostic("a.ans", art.warnings[0]),
              "a.ans:1:13: U+2501 is not in CP437; drawn as C4h");

    // CP437 art whose bytes happen to be UTF-8 stays CP437 where SAUCE says ANSI.
    const ViewedArt cp437 = view_fixture("cp437_with_sauce.ans");
    // E2h stays a cell of its own and is not taken as the start of a longer UTF-8 character.
    EXPECT_EQ(character_of(cp437.image.at(0, 6)), 0xE2);
    EXPECT_EQ(character_of(cp437.image.at(0, 8)), 0x94);
    // Bytes that are not UTF-8 are CP437 as they are.
    EXPECT_EQ(character_of(view_art(bytes_of("\xc9\xcd\xbb"), "a.ans").image.at(0, 1)), 0xCD);
}

TEST(ArtFormats, DrawsNulAndControlBytesAsCharacters)
{
    const ViewedArt art = view_fixture("nul_blanks.ans");
    // A NUL that is drawn takes the current colours, 17h, and so differs from the zero word of a
    // cell never reached.
    EXPECT_EQ(art.image.at(0, 0), make_cell(0x00, 0x17));
    EXPECT_EQ(art.image.at(0, 10), make_cell('N', 0x1E));
    EXPECT_EQ(art.image.at(0, 13), make_cell(0x00, 0x1E));
    // The blanks must not make the file look like something other than art.
    EXPECT_EQ(not_text_art(fixture("nul_blanks.ans"), "nul_blanks.ans"), "");
    EXPECT_EQ(view_art(bytes_of(std::string("\x01\x02\x0e", 3)), "a.ans").image.at(0, 2),
              make_cell(0x0E, 0x07));
}

TEST(ArtFormats, ChoosesTheFormatByHeaderThenSauceThenName)
{
    const std::vector<uint8_t> xbin = fixture("plain.xb");
    const std::vector<uint8_t> adf = fixture("drawing.adf");
    const std::string pcboard = "@X1Fhi";
    const std::string avatar = "\x16\x01\x1fhi";
    // The 1Ah stands in front of the record, so a field at offset n of the record is at 1 + n in
    // this string.
    const std::string character_sauce = "\x1a" + testing::sauce_record(80, 0);
    std::string pcboard_sauce = character_sauce;
    // Byte 95 is the file type within character art, 4 for PCBoard and 5 for Avatar. Byte 94,
    // changed further down, is the data type, and 6 there means XBin.
    pcboard_sauce[1 + 95] = 4;
    std::string avatar_sauce = character_sauce;
    avatar_sauce[1 + 95] = 5;
    std::string xbin_sauce = character_sauce;
    xbin_sauce[1 + 94] = 6;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* name;
        uint16_t first_cell;
        const char* warning; // nullptr: none
    };
    // The file is taken by value, so adding the record leaves adf unchanged for the other cases.
    const auto with = [](std::vector<uint8_t> file, const std::string& tail) {
        file.insert(file.end(), tail.begin(), tail.end());
        return file;
    };
    // A header decides first, even under the name art.ans. A record that names PCBoard or Avatar
    // decides next. One that says only plain characters gives way to the name if the file can be
    // read that way, and a warning tells of it; hello is too short for ADF, so there the record
    // stands and no warning is given. A name or mark without the header it needs falls back to
    // ANSI, which is why the first cell is then an h in 07h.
    const Case cases[] = {
        {"an XBin header, whatever the name", xbin, "art.ans", make_cell(0xC9, 0x1F), nullptr},
        {"an ending in capitals", adf, "ART.ADF", make_cell(0xC9, 0x1F), nullptr},
        {"SAUCE says PCBoard", bytes_of(pcboard + pcboard_sauce), "art.ans", make_cell('h', 0x1F), nullptr},
        {"SAUCE says Avatar", bytes_of(avatar + avatar_sauce), "art.ans", make_cell('h', 0x1F), nullptr},
        {"a .pcb ending", bytes_of(pcboard), "art.PCB", make_cell('h', 0x1F), nullptr},
        {"a .avt ending", bytes_of(avatar), "art.avt", make_cell('h', 0x1F), nullptr},
        {"an .ans with @X codes is ANSI", bytes_of(pcboard), "art.ans", make_cell('@', 0x07), nullptr},
        {"SAUCE's plain characters give way to ADF", with(adf, character_sauce), "art.adf",
         make_cell(0xC9, 0x1F), "its SAUCE record says plain character art, but it reads as ADF"},
        {"SAUCE's plain characters give way to PCBoard", bytes_of(pcboard + character_sauce), "art.pcb",
         make_cell('h', 0x1F), "reads as PCBoard"},
        {"SAUCE's plain characters stand where the file is no ADF", bytes_of("hello" + character_sauce),
         "art.adf", make_cell('h', 0x07), nullptr},
        {"SAUCE says XBin but there is no header", bytes_of("hello" + xbin_sauce), "art.ans",
         make_cell('h', 0x07), "is named or marked as XBin but has no XBin header; shown as ANSI art"},
        {"named .xb without a header", bytes_of("hello"), "art.xb", make_cell('h', 0x07),
         "is named or marked as XBin but has no XBin header"},
        {"named .tnd without a header", bytes_of("hello"), "art.tnd", make_cell('h', 0x07),
         "no Tundra header"},
        {"named .idf without a header", bytes_of("hello"), "art.idf", make_cell('h', 0x07), "no IDF header"},
        {"named .adf, too short", bytes_of("hello"), "art.adf", make_cell('h', 0x07), "too short for ADF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewedArt art = view_art(c.file, c.name);
        EXPECT_EQ(art.image.at(0, 0), c.first_cell);
        // Cases without a warning text demand an empty list, so choosing a format by its normal
        // route must stay silent.
        if (c.warning == nullptr) {
            EXPECT_TRUE(art.warnings.empty()) << warnings_of(art);
        } else {
            EXPECT_TRUE(has_warning(art, c.warning)) << warnings_of(art);
        }
    }
}

} // namespace
} // namespace cellview::ansi
