// Finding the character tables in a VGA BIOS ROM image by the glyphs they
// must hold, and font2cpp refusing an image that lacks them.
#include "command_run.h"
#include "vga_rom_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds ROM images from made-up character tables and checks both the search for a table and the
// font2cpp command that runs on such an image. A table gets its glyph bytes first, then rom sets
// the tables between filler bytes, which fixes the offsets the tests expect. The search tests hand
// the image over in memory; the command tests write it to a scratch folder first and then look at
// the exit status, the output and the generated source. Refusal cases start from good tables and
// spoil or leave out one thing.
constexpr uint8_t UPPER_HALF_BLOCK = 0xDF;
constexpr uint8_t LOWER_HALF_BLOCK = 0xDC;

using Table = std::vector<uint8_t>;

// A code page 437 table of `height` lines whose block glyphs are right and
// whose other lines are their glyph's code plus the line number, so that a
// table taken from the wrong place shows. The upper half block is
// `upper_lines` full lines over blank ones.
Table table(unsigned height, unsigned upper_lines)
{
    Table bytes(256 * height);
    for (unsigned glyph = 0; glyph < 256; ++glyph) {
        for (unsigned line = 0; line < height; ++line)
            bytes[glyph * height + line] = static_cast<uint8_t>(glyph + line + 1);
    }
    // Overwrites the numbered lines of a whole glyph, so it has to run after the loop above.
    const auto fill = [&](uint8_t glyph, uint8_t dots) {
        for (unsigned line = 0; line < height; ++line)
            bytes[glyph * height + line] = dots;
    };
    fill(0x00, 0x00);
    fill(0x20, 0x00);
    fill(0xDB, 0xFF);
    fill(0xDD, 0xF0);
    fill(0xDE, 0x0F);
    for (unsigned line = 0; line < height; ++line) {
        bytes[UPPER_HALF_BLOCK * height + line] = line < upper_lines ? 0xFF : 0x00;
        bytes[LOWER_HALF_BLOCK * height + line] = line < upper_lines ? 0x00 : 0xFF;
    }
    return bytes;
}

// The VGA's own splits: 4 over 4 lines, 7 over 7, 7 over 9.
Table table_8x8()
{
    return table(8, 4);
}
Table table_8x14()
{
    return table(14, 7);
}
Table table_8x16()
{
    return table(16, 7);
}

// A ROM image: the signature, some code, the tables one after another and
// some more code, the tables at odd offsets.
std::vector<uint8_t> rom(const std::vector<Table>& tables)
{
    // These five bytes put the first table at offset 5. A change in their number, or in the three
    // bytes after each table, moves the offsets expected in the tests below.
    std::vector<uint8_t> bytes = {0x55, 0xAA, 0x40, 0xE9, 0x22};
    for (const Table& t : tables) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.insert(bytes.end(), {0xBA, 0xC2, 0x03});
    }
    return bytes;
}

TEST(VgaRomFont, both_tables_are_found_wherever_they_lie_and_whole)
{
    // The 14-line table between the other two must not be taken for either of them, and it pushes
    // the 16-line table to 5 + 2048 + 3 + 3584 + 3 = 5643.
    const std::vector<uint8_t> image = rom({table_8x8(), table(14, 7), table_8x16()});
    const font2cpp::TableSearch small = font2cpp::find_character_table(image, 8, "vga.bin");
    ASSERT_EQ(small.error, "");
    EXPECT_EQ(small.table.offset, 5u);
    EXPECT_EQ(small.table.glyphs, table_8x8());

    const font2cpp::TableSearch large = font2cpp::find_character_table(image, 16, "vga.bin");
    ASSERT_EQ(large.error, "");
    EXPECT_EQ(large.table.offset, 5u + 2048 + 3 + 3584 + 3);
    EXPECT_EQ(large.table.height, 16u);
    EXPECT_EQ(large.table.glyphs, table_8x16());

    const font2cpp::TableSearch twice =
        font2cpp::find_character_table(rom({table_8x8(), table_8x8()}), 8, "");
    EXPECT_EQ(twice.error, "") << "the same table twice is one table";
}

TEST(VgaRomFont, a_rom_without_the_table_or_with_two_different_ones_is_refused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* error;
    };
    const auto broken = [](uint8_t glyph, unsigned line, uint8_t dots) {
        Table t = table_8x16();
        t[glyph * 16u + line] = dots;
        return rom({table_8x8(), t});
    };
    Table other = table_8x16();
    other[0x41 * 16] ^= 0x01;
    std::vector<uint8_t> cut = rom({table_8x8(), table_8x16()});
    // Takes off the three filler bytes after the last table and one byte of the table itself,
    // leaving 4095 of its 4096 bytes.
    cut.resize(cut.size() - 4);
    const Case cases[] = {
        {"only the 8x8 table", rom({table_8x8()}),
         "vga.bin: no 8x16 character table (256 glyphs of 16 lines"},
        {"NUL not blank", broken(0x00, 3, 0x10), "no 8x16 character table"},
        {"space not blank", broken(0x20, 15, 0x01), "no 8x16 character table"},
        {"full block with a gap", broken(0xDB, 9, 0xFE), "no 8x16 character table"},
        {"left half block wrong", broken(0xDD, 0, 0xF8), "no 8x16 character table"},
        {"right half block wrong", broken(0xDE, 15, 0x1F), "no 8x16 character table"},
        {"lower half block not the other lines", broken(LOWER_HALF_BLOCK, 6, 0xFF),
         "no 8x16 character table"},
        {"upper half block ragged", broken(UPPER_HALF_BLOCK, 10, 0xFF), "no 8x16 character table"},
        {"halves split far from the middle", rom({table(16, 3)}), "no 8x16 character table"},
        {"table cut by the end of the image", cut, "no 8x16 character table"},
        {"two different tables", rom({table_8x16(), other}),
         "vga.bin: two different 8x16 character tables, at 0005h and at 1008h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const font2cpp::TableSearch search = font2cpp::find_character_table(c.image, 16, "vga.bin");
        // Looks for the text anywhere in the error, so a case may give just the part that matters
        // to it.
        EXPECT_NE(search.error.find(c.error), std::string::npos) << search.error;
    }
}

class Font2cpp : public test::ScratchFolderTest {
  protected:
    // Returns the full path, ready to pass to the command. The stream closes as the function
    // returns, so the bytes are written out before the command reads them; binary mode keeps table
    // bytes such as 0Ah from being translated as line ends.
    std::string write_rom(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }
};

TEST_F(Font2cpp, writes_the_three_tables_as_cpp_from_a_rom_that_holds_them)
{
    // The tables lie in the opposite order to the search test's image, so finding them must not
    // depend on which comes first.
    const std::string image = write_rom("vga.bin", rom({table_8x16(), table_8x14(), table_8x8()}));
    const test::CommandRun run = test::run_command(FONT2CPP_COMMAND, {path("fonts.cpp"), image});
    // Stops here on failure, since the source read next exists only after a successful run.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string source = test::read_file(path("fonts.cpp"));
    EXPECT_NE(source.find("const uint8_t font_8x16[256][16] = {"), std::string::npos);
    EXPECT_NE(source.find("const uint8_t font_8x14[256][14] = {"), std::string::npos);
    EXPECT_NE(source.find("const uint8_t font_8x8[256][8] = {"), std::string::npos);
    // Glyph 41h of the 8x8 table is 42h, 43h, ... 49h.
    EXPECT_NE(source.find("{0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49}, // 41h"), std::string::npos);
}

TEST_F(Font2cpp, refuses_a_rom_without_the_tables_and_writes_nothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* error;
    };
    std::vector<uint8_t> unsigned_rom = rom({table_8x16(), table_8x14(), table_8x8()});
    // All three tables stay intact and only the first signature byte changes, so nothing but the
    // signature can cause the refusal.
    unsigned_rom[0] = 0x4D;
    const Case cases[] = {
        {"no 8x16 table", rom({table_8x14(), table_8x8()}), "rom.bin: no 8x16 character table"},
        {"no 8x14 table", rom({table_8x16(), table_8x8()}), "rom.bin: no 8x14 character table"},
        {"no 8x8 table", rom({table_8x16(), table_8x14()}), "rom.bin: no 8x8 character table"},
        {"no ROM signature", unsigned_rom, "rom.bin: not a ROM image (it does not start with 55h AAh)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = write_rom("rom.bin", c.image);
        const test::CommandRun run = test::run_command(FONT2CPP_COMMAND, {path("fonts.cpp"), image});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        // The cases share one output path, so a file left by an earlier case would show here too.
        // With just one table missing the other two can be found, yet no partial source may
        // appear.
        EXPECT_FALSE(std::filesystem::exists(path("fonts.cpp")));
    }

    // No case creates none.bin, so this run fails on opening the image, with the same status 1 as
    // a refused one.
    const test::CommandRun missing =
        test::run_command(FONT2CPP_COMMAND, {path("fonts.cpp"), path("none.bin")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("none.bin: cannot be opened"), std::string::npos) << missing.output;
}

} // namespace
