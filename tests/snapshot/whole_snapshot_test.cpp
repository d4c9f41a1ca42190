// snapshot --whole as a person runs it: the whole page of a file against
// the screens the viewer shows of it, the scale and the thumbnail, a
// folder of pictures, and the arguments it refuses.
#include "arj_fixture.h"
#include "command_run.h"
#include "pack_fixture.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder comes from the build. Tests reach its sibling folders through it, as in ART +
// "/../formats".
const std::string ART = ART_FIXTURE_DIR;
// 80 columns of 9 dots make 720. With 25 rows of 16 lines, a text screen is 720 by 400 pixels.
constexpr unsigned SCREEN_WIDTH = 720;
constexpr unsigned ROW_LINES = 16;
constexpr unsigned SCREEN_ROWS = 25;

test::CommandRun run_snapshot(const std::vector<std::string>& arguments)
{
    return test::run_command(SNAPSHOT_COMMAND, arguments);
}

// A decoded picture: `rgb` holds 3 bytes a pixel, rows packed top to bottom with no padding, so a
// row starts at y * width * 3. A picture that could not be opened keeps the defaults, 0 by 0 with
// colour type -1.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    int colour_type = -1;
    std::vector<uint8_t> rgb;

    // `y` must be below `height`, as nothing here checks it. It is widened to size_t first so that
    // the product is not worked out in unsigned.
    const uint8_t* line(unsigned y) const { return &rgb[size_t{y} * width * 3]; }
};

// Decodes a PNG through libpng's simplified API. A failure is recorded without ending the test,
// and the caller still gets a Picture back, so callers that index by size assert the sizes first.
Picture read_png(const std::string& path)
{
    Picture picture;
    png_image png;
    // libpng wants the control structure zeroed, with its version set, before the read begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        ADD_FAILURE() << path << ": " << png.message;
        return picture;
    }
    // Beginning the read fills in the file's own format. Overwriting it here asks for conversion
    // to RGB, and it must happen before PNG_IMAGE_SIZE, which works out the buffer size from the
    // format.
    png.format = PNG_FORMAT_RGB;
    picture.width = png.width;
    picture.height = png.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, which is the layout Picture::line() counts on.
    if (png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr) == 0)
        ADD_FAILURE() << path << ": " << png.message;
    // The conversion to RGB hides how the file stores its colours, so the type is taken from the
    // raw bytes. Offset 25 is 8 of signature, 4 of chunk length, 4 of chunk name, 4 of width, 4 of
    // height and 1 of bit depth.
    picture.colour_type = static_cast<uint8_t>(test::read_file(path)[25]);
    return picture;
}

// Whether lines [first, first + count) of `a` from `a_top` are those of `b`
// from `b_top`.
::testing::AssertionResult same_lines(const Picture& a, unsigned a_top, const Picture& b, unsigned b_top,
                                      unsigned count)
{
    // The widths must agree before any line is compared, because the comparison below takes the
    // byte count of a row from `a` alone.
    if (a.width != b.width) return ::testing::AssertionFailure() << "widths " << a.width << ", " << b.width;
    // Both ranges are checked against the heights first, so line() is not asked for a row past the
    // end of either buffer.
    if (a_top + count > a.height || b_top + count > b.height)
        return ::testing::AssertionFailure()
               << "the pictures are " << a.height << " and " << b.height << " high";
    for (unsigned y = 0; y < count; ++y) {
        if (std::memcmp(a.line(a_top + y), b.line(b_top + y), size_t{a.width} * 3) != 0)
            return ::testing::AssertionFailure()
                   << "line " << a_top + y << " differs from line " << b_top + y;
    }
    return ::testing::AssertionSuccess();
}

// ANSI art of our own, `rows` rows of 80 columns: every row different,
// line-graphics codes beside letters and shades, in colours that change
// along the row. Each row fills the 80 columns and the cursor wraps to the
// next by itself.
std::string tall_art(unsigned rows, const std::string& sgr_extra = "")
{
    // Eight codes, matching the % 8 that indexes them below.
    const char* shapes = "\xc4\xc5\xb1\xdb\x41\xdf\xcd\xb0";
    std::string art;
    // Shapes and colours come round every 8 rows and the letter every 26, so a row's content first
    // returns after 104 rows. The tallest art made here has 70, which means a page shifted by some
    // rows cannot match by chance.
    for (unsigned row = 0; row < rows; ++row) {
        // A row is ten blocks of 8 cells, and each block sets its own colours.
        for (unsigned column = 0; column < 80; column += 8) {
            // Foregrounds run from 30 to 37 and backgrounds from 40 to 47. The row counts three
            // times in the background, so the two do not move in step: row 1, column 8 gives 30 +
            // 2 = 32 and 40 + 4 = 44.
            const unsigned foreground = 30 + (row + column / 8) % 8;
            const unsigned background = 40 + (row * 3 + column / 8) % 8;
            // `column` is a multiple of 8, so the first parameter is 0 on even rows and 1 on odd
            // ones. `sgr_extra` lands just before the final "m" and has to bring its own
            // semicolon: ";5" at row 1, column 8 gives "1;32;44;5m".
            art += "\x1b[" + std::to_string((row + column) % 2) + ";" + std::to_string(foreground) + ";" +
                   std::to_string(background) + sgr_extra + "m";
            // About a third of the cells are the row's letter and the others come from `shapes`.
            // In row 1, block 1, the cell i = 0 is shapes[1], and i = 2 is 'b' because 1 + 2
            // divides by 3.
            for (unsigned i = 0; i < 8; ++i)
                art += (column / 8 + i) % 3 == 0 ? static_cast<char>('a' + row % 26) : shapes[(row + i) % 8];
        }
        art += "\x1b[0m";
    }
    return art;
}

// Runs the command in a scratch folder and reads back what it wrote. whole() and screen() reuse
// their file names from call to call; that works because the Picture they return holds its own
// pixels, so a later run may overwrite the file.
class WholeSnapshot : public test::ScratchFolderTest {
  protected:
    // Writes the bytes into the scratch folder and returns the full path. It makes no folders: for
    // a name such as "art/deeper/sunset.ans" the test creates them beforehand.
    std::string write_art(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps line ends and control bytes as given. The stream is a temporary,
        // closed at the end of this statement, so the file is complete before the command reads
        // it.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    // `arguments` holds the options and the art file together and follows --whole and --png. A
    // non-zero exit status is reported with the command's output, and the picture is read all the
    // same.
    Picture whole(const std::vector<std::string>& arguments, const std::string& picture = "whole.png")
    {
        std::vector<std::string> all = {"--whole", "--png", path(picture)};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const test::CommandRun run = run_snapshot(all);
        EXPECT_EQ(run.status, 0) << run.output;
        return read_png(path(picture));
    }
    // Takes one frame of the viewer showing `file`, which may also be an issue folder. `options`
    // go before the frame and `keys`, if there are any, before those.
    Picture screen(const std::string& keys, unsigned frame, const std::string& file,
                   const std::vector<std::string>& options = {})
    {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(),
                         {"--frame", std::to_string(frame), "--png", path("screen.png"), file});
        // With no keys the option is left out altogether instead of being passed with an empty
        // value.
        if (!keys.empty()) arguments.insert(arguments.begin(), {"--keys", keys});
        const test::CommandRun run = run_snapshot(arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        return read_png(path("screen.png"));
    }
    // Whether the whole page of a file `art_rows` rows tall is, from each
    // step's top row on, the screen the viewer shows at its frame after its
    // keys; `options` are the viewer's.
    struct Step {
        const char* keys;
        // The frames in use are 70 past the number after the last @, as 100 is for "PgDn@30".
        unsigned frame;
        // It must not exceed the art's row count, since the rows left are found by unsigned
        // subtraction.
        unsigned top_row;
    };
    void expect_the_screens(const Picture& page, unsigned art_rows, const std::vector<Step>& steps,
                            const std::string& file, const std::vector<std::string>& options = {})
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.keys);
            const Picture shown = screen(step.keys, step.frame, file, options);
            // Art that ends before the bottom of the screen is compared for the rows it has. With
            // 70 rows and a top row of 45, that is min(25, 25), a full screen.
            const unsigned rows = std::min(SCREEN_ROWS, art_rows - step.top_row);
            EXPECT_TRUE(same_lines(page, step.top_row * ROW_LINES, shown, 0, rows * ROW_LINES));
        }
    }
};

// 70 rows of art are a page of 70: Page Down moves the top row to 25, then
// to 45, the last screenful.
TEST_F(WholeSnapshot, the_whole_page_of_a_tall_file_is_its_screens_stepped_through_with_page_down)
{
    constexpr unsigned ART_ROWS = 70;
    const std::string art = write_art("tall.ans", tall_art(ART_ROWS));
    const Picture page = whole({art});
    // Size mismatches end the test here, before the same fault is reported again for each step.
    ASSERT_EQ(page.width, SCREEN_WIDTH);
    ASSERT_EQ(page.height, ART_ROWS * ROW_LINES);
    // The page is stored as a palette picture, unlike the thumbnail tested further down.
    EXPECT_EQ(page.colour_type, PNG_COLOR_TYPE_PALETTE);
    expect_the_screens(page, ART_ROWS, {{"", 40, 0}, {"PgDn@30", 100, 25}, {"PgDn@30 PgDn@100", 170, 45}},
                       art);
}

// Binary text of our own with no SAUCE record, 9,600 bytes: read 80
// columns wide, 60 rows, each row its own run of letters in its own colour;
// read as binary text's default 160, half as many rows of two each.
std::string binary_text_of_80_columns()
{
    std::string cells;
    for (unsigned row = 0; row < 60; ++row) {
        for (unsigned column = 0; column < 80; ++column) {
            // A cell is the character followed by its attribute byte. Row 2 starts at 'c', so
            // neighbouring rows differ in their letters as well as their colour.
            cells += static_cast<char>('a' + (row + column) % 26);
            // The attribute runs from 1 to 15 and starts again at row 15. It is not 0, which would
            // be black letters on black.
            cells += static_cast<char>(1 + row % 15);
        }
    }
    return cells;
}

// The width the reader is told, on the command line or in an issue folder's
// manifest, is the width the whole page is drawn at: that of the screens
// `snapshot --width 80` shows of the file.
TEST_F(WholeSnapshot, the_whole_page_is_read_in_the_width_given_for_art_that_does_not_say_its_own)
{
    constexpr unsigned ROWS_AT_80 = 60;
    const std::string art = write_art("wide.bin", binary_text_of_80_columns());
    fs::create_directories(path("issue"));
    write_art("issue/wide.bin", binary_text_of_80_columns());
    // The entry gives the file, the title to show and the width, separated by bars.
    write_art("issue/issue.manifest", "title Read narrow\nwide.bin | Wide | width 80\n");
    // For a folder the --png argument names a folder too, and the picture inside it is the file's
    // name with ".png" added.
    const test::CommandRun from_folder =
        run_snapshot({"--whole", "--png", path("from_issue"), path("issue")});
    ASSERT_EQ(from_folder.status, 0) << from_folder.output;
    struct Case {
        const char* what;
        Picture page;
    };
    const Case cases[] = {
        {"--width 80", whole({"--width", "80", art})},
        {"the manifest's width 80", read_png(path("from_issue/wide.bin.png"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read at the default 160 columns, the page would be twice as wide and 30 rows high, so
        // these two sizes already show whether the width was obeyed.
        ASSERT_EQ(c.page.width, SCREEN_WIDTH);
        ASSERT_EQ(c.page.height, ROWS_AT_80 * ROW_LINES);
        // Both pages are held against the screens of the same loose file. The last top row is 35,
        // which is 60 rows less a screenful of 25.
        expect_the_screens(c.page, ROWS_AT_80,
                           {{"", 40, 0}, {"PgDn@30", 100, 25}, {"PgDn@30 PgDn@100", 170, 35}}, art,
                           {"--width", "80"});
    }
}

// Art drawn for 80x50 is drawn in its 8-line font; iCE art with bright
// backgrounds; art that blinks in the phase that shows it.
TEST_F(WholeSnapshot, the_whole_page_has_the_font_and_colours_of_the_screen)
{
    struct Case {
        const char* file;
        unsigned frame;
        // The height of one text row in the font expected, 8 or 16 lines. The page height has to
        // be a multiple of it.
        unsigned lines;
    };
    const Case cases[] = {
        {"ripples_80x50.ans", 40, 8},
        {"bright_tiles.ans", 40, 16},
        {"sunset.ans", 40, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture page = whole({ART + "/" + c.file});
        const Picture shown = screen("", c.frame, ART + "/" + c.file);
        ASSERT_EQ(page.height % c.lines, 0u);
        // A page may be longer or shorter than the screen, so the comparison covers the lines both
        // have.
        EXPECT_TRUE(same_lines(page, 0, shown, 0, std::min(page.height, shown.height)));
    }
    // ";5" adds the blink attribute to each block, and ten rows, 160 lines, fit on one screen.
    const std::string blinking = write_art("blinking.ans", tall_art(10, ";5"));
    const Picture page = whole({blinking});
    EXPECT_TRUE(same_lines(page, 0, screen("", 40, blinking), 0, page.height)) << "frame 40 shows blink";
    // The same page is held against another frame of the same art, which shows that the blinking
    // letters are drawn in the page and that the match at frame 40 depends on the phase.
    EXPECT_FALSE(same_lines(page, 0, screen("", 20, blinking), 0, page.height)) << "frame 20 hides it";
}

// A SAUCE record for ANSI art of 80 columns and `rows` rows, with the
// flags byte `flags` (bit 0 iCE colours, bits 1-2 the letter spacing).
std::string sauce(unsigned rows, uint8_t flags)
{
    // Built to be appended straight to the art: the end-of-file byte 0x1a, then a record of 5 + 2
    // + 75 + 8 + 4 + 10 + 1 + 1 + 22 = 128 bytes. A change to one field's length would move the
    // fields after it.
    std::string record = "\x1aSAUCE00";
    record += std::string(35 + 20 + 20, ' ') + "20261225" + std::string(4, '\0');
    // Numbers are stored low byte first, so 0x50 0x00 is 80 columns. Only the low byte of `rows`
    // is written, which limits it to 255. The characters are listed one by one because a plain
    // literal would end at its first zero byte.
    record +=
        std::string{'\x01', '\x01', '\x50', '\x00', static_cast<char>(rows), '\x00', '\0', '\0', '\0', '\0'};
    record += '\0'; // no comment lines
    record += static_cast<char>(flags);
    record += std::string(22, '\0');
    return record;
}

// Art that brings a font and a palette (XBin), 512 glyphs of 8 lines, or
// asks for 8-dot letters (SAUCE) is drawn whole as its screen shows it.
TEST_F(WholeSnapshot, the_whole_page_is_drawn_in_the_look_the_art_brings)
{
    // Bit 1 alone: letter spacing of 8 dots, with the iCE colours of bit 0 off.
    constexpr uint8_t EIGHT_DOT_LETTERS = 0x02;
    const std::string eight_dots = write_art("eight_dots.ans", tall_art(20) + sauce(20, EIGHT_DOT_LETTERS));
    struct Case {
        std::string file;
        // For the SAUCE art this is 80 columns of 8 dots, 640, where the usual 9 would give 720.
        unsigned width;
        unsigned lines;
    };
    const Case cases[] = {
        {ART + "/../formats/font_and_palette.xb", 720, 16},
        {ART + "/../formats/font_512_8_lines.xb", 360, 8},
        {eight_dots, 640, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture page = whole({c.file});
        EXPECT_EQ(page.width, c.width);
        EXPECT_EQ(page.height % c.lines, 0u);
        const Picture shown = screen("", 40, c.file);
        // The page may be narrower than the screen, which same_lines() would refuse. The loop
        // below compares the first page.width pixels of each line instead, and this check keeps it
        // inside the screen's rows.
        ASSERT_GE(shown.width, page.width);
        for (unsigned y = 0; y < std::min(page.height, shown.height); ++y)
            ASSERT_EQ(0, std::memcmp(page.line(y), shown.line(y), size_t{page.width} * 3)) << "line " << y;
    }
}

// SAUCE says 40 columns: the page is 40 columns wide, the left half of
// the screen that shows it.
TEST_F(WholeSnapshot, art_narrower_than_the_screen_is_drawn_at_its_own_width)
{
    const std::string art = ART + "/../ansilove/agree/sauce_width_40.ans";
    const Picture page = whole({art});
    const Picture shown = screen("", 40, art);
    // 40 columns of 9 dots are 360 pixels, half of the 720 of a full screen.
    ASSERT_EQ(page.width, 40u * 9);
    // The loop runs over the whole page and reads the same line of the screen, so the page must
    // not be the taller one.
    ASSERT_LE(page.height, shown.height);
    for (unsigned y = 0; y < page.height; ++y)
        ASSERT_EQ(0, std::memcmp(page.line(y), shown.line(y), size_t{page.width} * 3)) << "line " << y;
}

TEST_F(WholeSnapshot, scale_makes_every_pixel_of_the_page_or_the_screen_a_square)
{
    const std::string art = ART + "/sunset.ans";
    const Picture page = whole({art});
    const Picture shown = screen("", 40, art);
    // 4 is the largest scale the command accepts; the test of bad arguments has 5 refused.
    for (unsigned factor : {2u, 4u}) {
        SCOPED_TRACE(factor);
        const Picture big_page = whole({"--scale", std::to_string(factor), art}, "big.png");
        ASSERT_EQ(run_snapshot({"--frame", "40", "--scale", std::to_string(factor), "--png",
                                path("big_screen.png"), art})
                      .status,
                  0);
        const Picture big_screen = read_png(path("big_screen.png"));
        // Page and screen go through the same checks; the pairs hold pointers, so no pixels are
        // copied.
        for (const auto& [small, big] : {std::pair{&page, &big_page}, std::pair{&shown, &big_screen}}) {
            // The sizes have to be exact before the pixels are looked up, since the index into the
            // small picture is found by dividing by the factor.
            ASSERT_EQ(big->width, small->width * factor);
            ASSERT_EQ(big->height, small->height * factor);
            // One flag stands for the whole picture and ends both loops at the first difference.
            // With factor 2, the pixel at x 5, y 3 of the big picture must equal the one at x 2, y
            // 1 of the small one.
            bool same = true;
            for (unsigned y = 0; y < big->height && same; ++y) {
                for (unsigned x = 0; x < big->width && same; ++x)
                    same = std::memcmp(&big->rgb[(size_t{y} * big->width + x) * 3],
                                       &small->rgb[(size_t{y / factor} * small->width + x / factor) * 3],
                                       3) == 0;
            }
            EXPECT_TRUE(same);
        }
    }
}

TEST_F(WholeSnapshot, a_thumbnail_is_the_page_scaled_down_to_its_width)
{
    // No art file is named, so this is the viewer's own opening screen, 720 by 400, halved to 360
    // by 200.
    ASSERT_EQ(run_snapshot({"--frame", "40", "--thumbnail", "360", "--png", path("screen.png")}).status, 0);
    const Picture screen = read_png(path("screen.png"));
    EXPECT_EQ(screen.width, 360u) << "a screen too";
    EXPECT_EQ(screen.height, 200u);

    const std::string art = write_art("tall.ans", tall_art(70));
    const Picture page = whole({art});
    // 180 is a quarter of 720, so the height goes from 1120 to 280 and each thumbnail pixel stands
    // for a whole number of page pixels.
    const Picture thumbnail = whole({"--thumbnail", "180", art}, "thumbnail.png");
    ASSERT_EQ(thumbnail.width, 180u);
    EXPECT_EQ(thumbnail.height, 70u * ROW_LINES / 4);
    EXPECT_EQ(thumbnail.colour_type, PNG_COLOR_TYPE_RGB) << "averages make colours of their own";
    // A quarter across and down: each pixel the average of a 4x4 square.
    for (unsigned y = 0; y < thumbnail.height; y += 7) {
        // Steps of 7 and 11 take a sample of the pixels spread over the picture.
        for (unsigned x = 0; x < thumbnail.width; x += 11) {
            for (unsigned channel = 0; channel < 3; ++channel) {
                unsigned sum = 0;
                for (unsigned dy = 0; dy < 4; ++dy) {
                    for (unsigned dx = 0; dx < 4; ++dx)
                        sum += page.rgb[((size_t{y} * 4 + dy) * page.width + x * 4 + dx) * 3 + channel];
                }
                // Rounding to the nearest value is at most 0.5 away: a sum of 1000 gives 62.5, and
                // 62 and 63 both pass. Cutting off the fraction could be 15/16 away and would
                // fail.
                ASSERT_NEAR(thumbnail.rgb[(size_t{y} * thumbnail.width + x) * 3 + channel], sum / 16.0, 0.51)
                    << x << "," << y;
            }
        }
    }
}

// One picture a file, named after it, each the file's whole page.
TEST_F(WholeSnapshot, several_files_or_a_folder_give_a_folder_of_pictures_named_after_the_files)
{
    // The complete content of the art folder in sorted order. A file added there must be added
    // here in its sorted place, because the lists are compared whole.
    const std::vector<std::string> names = {"bright_tiles.ans", "long_scroll.asc",   "note.nfo",
                                            "pairs.bin",        "ripples_80x50.ans", "sunset.ans"};
    ASSERT_EQ(run_snapshot({"--whole", "--png", path("from_folder"), ART}).status, 0);
    // Here the files are named one by one, and the output is again a folder, not a single picture.
    const test::CommandRun files =
        run_snapshot({"--whole", "--png", path("from_files/"), ART + "/note.nfo", ART + "/sunset.ans"});
    ASSERT_EQ(files.status, 0) << files.output;
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(path("from_folder")))
        written.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order.
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back(name + ".png");
    EXPECT_EQ(written, expected);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // For one file, --png names the picture itself, which gives a reference to hold the
        // folder's picture against.
        const Picture alone = whole({ART + "/" + name}, "alone.png");
        EXPECT_TRUE(read_png(path("from_folder/" + name + ".png")).rgb == alone.rgb);
    }
    EXPECT_TRUE(read_png(path("from_files/sunset.ans.png")).rgb ==
                read_png(path("from_folder/sunset.ans.png")).rgb);
    // A default-made directory_iterator is the end, so the distance counts the entries: two files
    // in, two pictures out.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("from_files")), fs::directory_iterator()), 2);

    // An ordinary file already has the output folder's name. The arguments are well formed, so the
    // status is 1 and not the 2 of refused arguments.
    write_art("a_file", "not a folder");
    const test::CommandRun onto_a_file = run_snapshot({"--whole", "--png", path("a_file"), ART});
    EXPECT_EQ(onto_a_file.status, 1) << "the pictures cannot be written";
    EXPECT_NE(onto_a_file.output.find("a_file: cannot be made a folder"), std::string::npos)
        << onto_a_file.output;
}

// An issue folder's pictures are of the files its manifest lists, each
// shown as the manifest says: Fine Rain in 80x50, Bright Tiles with iCE
// colours, as the menu of the folder opens them.
TEST_F(WholeSnapshot, an_issue_folder_gives_a_picture_of_each_entry_shown_as_its_manifest_says)
{
    const std::string folder = ART + "/../test_issue";
    const test::CommandRun run = run_snapshot({"--whole", "--png", path("issue"), folder});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(path("issue")))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    // The whole list is compared, so a picture of something the manifest does not list would fail
    // too.
    EXPECT_EQ(written, (std::vector<std::string>{"bright_tiles.ans.png", "fine_rain.ans.png",
                                                 "short_note.ans.png", "tall_stripes.ans.png"}));
    struct Case {
        const char* picture;
        // The keys walk the folder's menu: one Down before Enter reaches Fine Rain, two reach
        // Bright Tiles.
        const char* keys;
        unsigned frame;
        unsigned lines;
    };
    const Case cases[] = {
        {"fine_rain.ans.png", "Down@10 Enter@20", 64, 8},
        {"bright_tiles.ans.png", "Down@10 Down@20 Enter@30", 70, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture page = read_png(path("issue/") + c.picture);
        // The viewer is given the folder and no display options, so the look of the screen comes
        // from the manifest, as it must for the page.
        const Picture shown = screen(c.keys, c.frame, folder);
        EXPECT_EQ(page.height % c.lines, 0u);
        EXPECT_TRUE(same_lines(page, 0, shown, 0, std::min(page.height, shown.height)));
    }
}

// A folder's subfolders and a pack's members are drawn to the same places
// under OUT; what is no art is said and left out, and the rest drawn.
TEST_F(WholeSnapshot, pictures_of_subfolders_and_packs_keep_their_places_and_odd_files_are_left_out)
{
    const std::string sunset = test::read_file(ART + "/sunset.ans");
    const std::string note = test::read_file(ART + "/note.nfo");
    fs::create_directories(path("art/deeper"));
    write_art("art/sunset.ans", sunset);
    // The note's bytes under the name sunset.ans: if the two files of that name were mixed up or
    // overwrote each other, the pictures would differ from those expected.
    write_art("art/deeper/sunset.ans", note);
    // 300 bytes of one control code, which the command does not take for art. Found in a folder,
    // such a file is reported and the status stays 0; the test of bad arguments names one directly
    // and gets 2.
    write_art("art/noise.ans", std::string(300, '\x02'));
    const std::vector<uint8_t> zip =
        test::pack_of(ARCHIVE_FORMAT_ZIP, {{"inside/note.nfo", note}, {"sunset.ans", sunset}});
    write_art("art/pack.zip", std::string(zip.begin(), zip.end()));

    const test::CommandRun run = run_snapshot({"--whole", "--png", path("out"), path("art")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("noise.ans: "), std::string::npos) << run.output;
    const Picture sunset_alone = whole({ART + "/sunset.ans"}, "sunset.png");
    const Picture note_alone = whole({ART + "/note.nfo"}, "note.png");
    struct Case {
        const char* picture;
        // A reference to one of the two pictures above, which outlive the table.
        const Picture& of;
    };
    const Case cases[] = {
        {"out/sunset.ans.png", sunset_alone},
        {"out/deeper/sunset.ans.png", note_alone},
        {"out/pack.zip/sunset.ans.png", sunset_alone},
        {"out/pack.zip/inside/note.nfo.png", note_alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_TRUE(read_png(path(c.picture)).rgb == c.of.rgb);
    }
    EXPECT_FALSE(fs::exists(path("out/noise.ans.png")));

    // A pack named itself gives a folder of its members too.
    ASSERT_EQ(run_snapshot({"--whole", "--png", path("from_pack"), path("art/pack.zip")}).status, 0);
    // The pack's own name is kept as a folder under the output, just as when it was found inside a
    // folder.
    EXPECT_TRUE(read_png(path("from_pack/pack.zip/sunset.ans.png")).rgb == sunset_alone.rgb);
}

// An .arj's members are drawn as a .zip's are, from ARJ's own method 4.
TEST_F(WholeSnapshot, pictures_of_an_arj_packs_members_are_those_of_the_files_packed)
{
    // Packing needs the arj program, so the test is skipped on a machine without it.
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const std::vector<uint8_t> arj = test::arj_of({{"inside/note.nfo", test::read_file(ART + "/note.nfo")},
                                                   {"sunset.ans", test::read_file(ART + "/sunset.ans")}},
                                                  "-m4");
    // An empty archive ends the test here, so the command is not blamed for a packing failure.
    ASSERT_FALSE(arj.empty());
    write_art("pack.arj", std::string(arj.begin(), arj.end()));
    const test::CommandRun run = run_snapshot({"--whole", "--png", path("out"), path("pack.arj")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(read_png(path("out/pack.arj/sunset.ans.png")).rgb ==
                whole({ART + "/sunset.ans"}, "sunset.png").rgb);
    EXPECT_TRUE(read_png(path("out/pack.arj/inside/note.nfo.png")).rgb ==
                whole({ART + "/note.nfo"}, "note.png").rgb);
}

// Each case runs the real command and checks the status, the first line of output and the absence
// of output files. The checks do not end the test, so one failing case leaves the others to run.
TEST_F(WholeSnapshot, bad_arguments_are_refused_in_one_line_with_status_2_and_nothing_written)
{
    const std::string out = path("out.png");
    const std::string art = ART + "/sunset.ans";
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    // Both pictures would be called same.ans.png in one output folder, so the pair is refused.
    write_art("a/same.ans", "one\r\n");
    write_art("b/same.ans", "two\r\n");
    write_art("not_art.ans", std::string(200, '\x01'));
    fs::create_directories(path("issue"));
    // The manifest is readable but lists a file that is not there.
    write_art("issue/issue.manifest", "title An issue\nmissing.ans | Missing\n");
    struct Case {
        std::vector<std::string> arguments;
        // A piece of the first output line, not the whole of it, so paths and surrounding wording
        // may vary.
        const char* says;
    };
    // The limits are tried just outside the range: 0 and 5 for the scale, 0 and 4097 for the
    // thumbnail. The last case has control bytes in a file name, and the message must spell them
    // out as \x1b and \x07 so that they do not act on the terminal.
    const Case cases[] = {
        {{"--whole", art}, "--whole needs --png OUT"},
        {{"--whole", "--png", out}, "needs the art files"},
        {{"--whole", "--whole", "--png", out, art}, "--whole is given twice"},
        {{"--whole", "--keys", "Down@3", "--png", out, art}, "not a screen"},
        {{"--whole", "--frame", "30", "--png", out, art}, "not a screen"},
        {{"--whole", "--png", out, "--cells", path("c.txt"), art}, "not a screen"},
        {{"--whole", "--png", out, "--scale", "0", art}, "--scale needs a whole number from 1 to 4, not 0"},
        {{"--whole", "--png", out, "--scale", "5", art}, "from 1 to 4, not 5"},
        {{"--whole", "--png", out, "--scale", "2x", art}, "from 1 to 4, not 2x"},
        {{"--whole", "--png", out, "--scale", "2", "--scale", "2", art}, "--scale is given twice"},
        {{"--whole", "--png", out, "--thumbnail", "0", art},
         "--thumbnail needs a whole number from 1 to 4096"},
        {{"--whole", "--png", out, "--thumbnail", "4097", art}, "from 1 to 4096, not 4097"},
        {{"--whole", "--png", out, "--scale", "2", "--thumbnail", "100", art}, "cannot be used together"},
        {{"--scale", "2", "--cells", path("c.txt")}, "give --png FILE"},
        {{"--whole", "--png", out, path("a/same.ans"), path("b/same.ans")}, "another file of the same name"},
        {{"--whole", "--png", out, path("not_art.ans")}, "not_art.ans: "},
        {{"--whole", "--png", out, path("missing.ans")}, "missing.ans: no such file"},
        {{"--whole", "--png", out, path("issue")}, "issue/missing.ans: no such file"},
        {{"--whole", "--png", out, path("title\x1b]0;x\x07.ans")}, "title\\x1b]0;x\\x07.ans: no such file"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        SCOPED_TRACE("snapshot " + shown);
        const test::CommandRun run = run_snapshot(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        // Without a newline find() gives npos, and substr() then takes the whole output.
        const std::string first_line = run.output.substr(0, run.output.find('\n'));
        // rfind() from position 0 can match only at the very start, so this tests the prefix.
        EXPECT_EQ(first_line.rfind("snapshot: ", 0), 0u) << first_line;
        EXPECT_NE(first_line.find(c.says), std::string::npos) << first_line;
        // `out` is the same path in all the cases that name it, whether it would have become a
        // picture or a folder.
        EXPECT_FALSE(fs::exists(out)) << "nothing is written after bad arguments";
        EXPECT_FALSE(fs::exists(path("c.txt")));
    }
}

} // namespace
