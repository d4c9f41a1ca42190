// The snapshot command as a person runs it: its arguments, its exit status,
// and what it writes about the menu.
#include "command_run.h"

#include <png.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the snapshot command with good and bad arguments and checks its exit status, its output and
// the files it leaves. The files go to the test's scratch folder, and lines_of() reads a cells
// file back as screen rows followed by lines for the row count, DAC register 5 and two scroll
// registers. Bad arguments must give status 2, and a program that ends too early status 1. The
// golden test compares whole cells files with committed ones, or writes those in place when
// CELLVIEW_WRITE_GOLDEN is set.
test::CommandRun run_snapshot(const std::vector<std::string>& arguments)
{
    return test::run_command(SNAPSHOT_COMMAND, arguments);
}

// A file that cannot be opened gives no lines and no error, so callers check the count before they
// index.
std::vector<std::string> lines_of(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Snapshot : public test::ScratchFolderTest {};

TEST_F(Snapshot, bad_arguments_get_the_usage_and_exit_status_2)
{
    const std::string cells = path("cells.txt");
    // The first two cases name no file to write, some leave out the value of an option, others
    // give a frame or key that cannot be used, and the last repeats an option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--keys", "Down@10"},
        {"--cells", cells, "--colour"},
        {"--cells"},
        {"--cells", cells, "--frame"},
        {"--cells", cells, "--frame", "ten"},
        {"--cells", cells, "--frame", "0"},
        {"--cells", cells, "--frame", "-5"},
        {"--cells", cells, "--frame", "12x"},
        {"--cells", cells, "--keys", "Down@"},
        {"--cells", cells, "--keys", "Shift@4"},
        {"--cells", cells, "--cells", cells},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string shown;
        for (const std::string& argument : arguments)
            shown += argument + " ";
        SCOPED_TRACE("snapshot " + shown);
        const test::CommandRun run = run_snapshot(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("usage: snapshot"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(cells)) << "nothing is written after bad arguments";
    }
}

TEST_F(Snapshot, help_prints_the_usage_and_succeeds)
{
    const test::CommandRun run = run_snapshot({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("usage: snapshot"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 to 1000000"), std::string::npos) << "the bound on frames is told";
}

// Frames beyond the bound, some of which would wrap the clock's ticks or
// the frame of a tap's release, are refused as they are read.
TEST_F(Snapshot, frames_past_the_last_one_are_bad_arguments)
{
    const std::string cells = path("cells.txt");
    // 1000001 is the first frame past the bound. 18446744073709551615 is the largest 64-bit
    // number, so it fits the type and must be refused for its size.
    const std::vector<std::vector<std::string>> cases = {
        {"--frame", "1000001"},
        {"--frame", "18446744073709551615"},
        {"--keys", "Enter@45648958361133"},
        {"--keys", "Up@18446744073709551615"},
        {"--keys", "+Esc@1000001"},
    };
    // Taken by value, since the output option is added to each case below.
    for (std::vector<std::string> arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        arguments.insert(arguments.end(), {"--cells", cells});
        const test::CommandRun run = run_snapshot(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("1000000"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(cells));
    }
    // The bound itself is allowed, and an Esc on the very frame captured does not count as the
    // program ending before it.
    const test::CommandRun last =
        run_snapshot({"--keys", "Esc@1000000", "--frame", "1000000", "--cells", cells});
    EXPECT_EQ(last.status, 0) << last.output;
}

TEST_F(Snapshot, a_bad_key_word_is_quoted_by_its_first_forty_characters_only)
{
    const std::string word = std::string(40, 'x') + std::string(64 * 1024, 'y') + "@10";
    const test::CommandRun run = run_snapshot({"--keys", word, "--cells", path("cells.txt")});
    EXPECT_EQ(run.status, 2);
    const std::string first_line = run.output.substr(0, run.output.find('\n'));
    EXPECT_NE(first_line.find("'" + std::string(40, 'x') + "...'"), std::string::npos) << first_line;
    // Three in a row are looked for because a single y can be part of an ordinary word such as
    // "key".
    EXPECT_EQ(first_line.find("yyy"), std::string::npos) << first_line;
    EXPECT_LT(first_line.size(), 200u);
}

TEST_F(Snapshot, the_menu_at_frame_100_has_25_rows_and_the_bar_on_the_first_entry)
{
    // No --frame is given, so this also checks that the command captures frame 100 by default.
    const test::CommandRun run = run_snapshot({"--cells", path("menu.txt")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = lines_of(path("menu.txt"));
    // The 25 screen rows come first, then four lines of state. The dac5 line, lines[26], changes
    // with the pulse and is left to the next test.
    ASSERT_EQ(lines.size(), 25u + 4u);
    for (size_t row = 0; row < 25; ++row)
        ASSERT_EQ(lines[row].size(), 80u * 6u - 1u) << "row " << row << ": " << lines[row];
    EXPECT_EQ(lines[25], "rows 25");
    EXPECT_EQ(lines[27], "preset_row_scan 0");
    EXPECT_EQ(lines[28], "pel_panning 8");
    // The bar covers columns 57 to 67; one column on either side is looked at too, so a bar that
    // is too wide fails. The attribute is the second pair of digits in a cell, three places in:
    // for column 57 that is place 345.
    for (unsigned column = 56; column <= 68; ++column) {
        const bool in_bar = column >= 57 && column <= 67;
        EXPECT_EQ(lines[2].substr(column * 6 + 3, 2) == "50", in_bar) << "row 2, column " << column;
        EXPECT_NE(lines[3].substr(column * 6 + 3, 2), "50") << "row 3, column " << column;
    }
}

// The bar's colour is DAC register 5, which the pulse changes every frame;
// the picture of a frame shows the colour the cells file gives for it.
TEST_F(Snapshot, the_picture_shows_the_bar_in_the_colour_of_dac_register_5)
{
    // One run writes both files, so the picture and the colour are of the same frame.
    const test::CommandRun run =
        run_snapshot({"--frame", "37", "--png", path("menu.png"), "--cells", path("menu.txt")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = lines_of(path("menu.txt"));
    ASSERT_EQ(lines.size(), 29u);
    unsigned red = 0, green = 0, blue = 0;
    ASSERT_EQ(std::sscanf(lines[26].c_str(), "dac5 %x %x %x", &red, &green, &blue), 3) << lines[26];

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path("menu.png").c_str()), 0) << png.message;
    png.format = PNG_FORMAT_RGB;
    // 80 columns of 9 dots and 25 rows of 16 lines.
    ASSERT_EQ(png.width, 720u);
    ASSERT_EQ(png.height, 400u);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr), 0) << png.message;

    // The ninth dot of a letter on the bar is always background.
    const uint8_t* bar = &pixels[((2 * 16 + 8) * 720 + 60 * 9 + 8) * 3];
    // A DAC value has six bits; the top two are repeated at the bottom so that the full range is
    // reached: 63 becomes 255, 32 becomes 130 and 0 stays 0.
    const auto eight_bit = [](unsigned six_bit) { return static_cast<int>(six_bit << 2 | six_bit >> 4); };
    EXPECT_EQ(bar[0], eight_bit(red));
    EXPECT_EQ(bar[1], eight_bit(green));
    EXPECT_EQ(bar[2], eight_bit(blue));
    // Without this, a black bar would match a colour of zeros and prove nothing.
    EXPECT_GT(green, 0u) << "the bar is lit at this frame";
}

// Golden snapshots: the cells of a few screens as committed under
// tests/snapshot/golden. When the art or the program changes on purpose,
// `make golden` writes them again (CELLVIEW_WRITE_GOLDEN=1 makes this test
// write instead of compare); the diff then shows what changed.
struct GoldenCase {
    const char* file;
    // Empty for a run without the --keys option.
    const char* keys;
    const char* frame;
};

const GoldenCase GOLDEN_CASES[] = {
    {"menu_at_frame_130.cells", "", "130"},
    {"tutorial_mid_scroll.cells", "Down@10 Down@20 Enter@30 +Down@50", "91"},
    {"menu_after_80x50_entry.cells", "End@10 Up@20 Enter@30 Esc@60", "80"},
};

class GoldenCells : public test::ScratchFolderTest {};

TEST_F(GoldenCells, the_screens_match_the_committed_cells)
{
    // Only the variable's presence counts: setting it to 0 also writes.
    const bool write = std::getenv("CELLVIEW_WRITE_GOLDEN") != nullptr;
    for (const GoldenCase& c : GOLDEN_CASES) {
        SCOPED_TRACE(c.file);
        const fs::path golden = fs::path(GOLDEN_DIR) / c.file;
        // When writing, the command's output goes straight over the committed file; otherwise it
        // goes to the scratch folder under the same name.
        const std::string written = write ? golden.string() : path(c.file);
        std::vector<std::string> arguments{"--frame", c.frame, "--cells", written};
        if (*c.keys != '\0') arguments.insert(arguments.begin(), {"--keys", c.keys});
        const test::CommandRun run = run_snapshot(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        if (write) continue;

        const std::vector<std::string> expected = lines_of(golden);
        const std::vector<std::string> actual = lines_of(written);
        ASSERT_FALSE(expected.empty()) << golden << " is missing: make golden writes it";
        // Going to the longer of the two reports a missing or extra line as "(no line)". The first
        // difference ends the whole test, so later cases are not compared until it is settled.
        for (size_t line = 0; line < std::max(expected.size(), actual.size()); ++line) {
            const std::string want = line < expected.size() ? expected[line] : "(no line)";
            const std::string got = line < actual.size() ? actual[line] : "(no line)";
            ASSERT_EQ(got, want) << "line " << line + 1 << " differs from " << golden
                                 << " (make golden writes it again when the change is meant)";
        }
    }
}

TEST_F(Snapshot, a_program_that_ends_before_the_frame_is_an_error)
{
    const test::CommandRun run =
        run_snapshot({"--keys", "Esc@10", "--frame", "500", "--cells", path("cells.txt")});
    // The arguments are good and the run itself falls short, hence status 1 and not the 2 of bad
    // arguments.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("before frame 500"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(path("cells.txt")));
}

} // namespace
