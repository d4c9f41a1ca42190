// snapshot of art files: one file opens as a page, several files and a
// folder open a menu listing them, and what cannot be shown is refused.
#include "command_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the snapshot command on art files and folders and checks its exit status, its messages and
// the cells file it writes. capture() puts its own options before the art paths, runs the command
// and hands back the rows of cells.txt in the scratch folder; characters() then turns one row into
// text that can be searched. Tests that need the messages as well run the command themselves.
// Fixture art comes from ART_FIXTURE_DIR, and the odd files are made in the scratch folder.
const std::string ART = ART_FIXTURE_DIR;

test::CommandRun run_snapshot(const std::vector<std::string>& arguments)
{
    return test::run_command(SNAPSHOT_COMMAND, arguments);
}

class ArtSnapshot : public test::ScratchFolderTest {
  protected:
    // The rows of the cells file of one capture.
    std::vector<std::string> capture(std::vector<std::string> arguments)
    {
        const std::vector<std::string> options = {"--frame", "40", "--cells", path("cells.txt")};
        arguments.insert(arguments.begin(), options.begin(), options.end());
        const test::CommandRun run = run_snapshot(arguments);
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed run still goes
        // on to the reading below. Callers therefore check the number of rows before they index
        // into them.
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(path("cells.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The characters of one row of a cells file, as text.
std::string characters(const std::string& line)
{
    std::string text;
    // Each cell takes six places and starts with its character in hex: "41" at the start of a cell
    // gives 'A'. The last cell has no space after it, so the loop asks only for the two digits to
    // be there.
    for (size_t at = 0; at + 2 <= line.size(); at += 6)
        text += static_cast<char>(std::stoi(line.substr(at, 2), nullptr, 16));
    return text;
}

TEST_F(ArtSnapshot, a_single_file_opens_at_once_as_a_page)
{
    const std::vector<std::string> lines = capture({ART + "/note.nfo"});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(characters(lines[1]).substr(0, 15), "\xba  a plain text");
}

TEST_F(ArtSnapshot, several_files_open_a_menu_with_one_bar_each)
{
    // The order given is kept: sunset.ans stays first, though note.nfo sorts before it.
    const std::vector<std::string> lines = capture({ART + "/sunset.ans", ART + "/note.nfo"});
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(characters(lines[2]).find("Sunset over the bay"), std::string::npos) << characters(lines[2]);
    EXPECT_NE(characters(lines[2]).find("Cellview Team"), std::string::npos);
    EXPECT_NE(characters(lines[3]).find("note.nfo"), std::string::npos) << characters(lines[3]);
}

TEST_F(ArtSnapshot, a_folder_lists_its_art_sorted_by_name_and_says_what_it_split)
{
    const test::CommandRun run = run_snapshot({"--frame", "40", "--cells", path("cells.txt"), ART});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("long_scroll.asc: 300 rows tall; shown as 2 parts"), std::string::npos)
        << run.output;
    const std::vector<std::string> lines = capture({ART});
    ASSERT_GE(lines.size(), 9u);
    EXPECT_NE(characters(lines[2]).find("Bright tiles"), std::string::npos) << characters(lines[2]);
    EXPECT_NE(characters(lines[3]).find("long_scroll.asc 1/2"), std::string::npos) << characters(lines[3]);
    EXPECT_NE(characters(lines[8]).find("Sunset over the bay"), std::string::npos) << characters(lines[8]);
}

TEST_F(ArtSnapshot, what_cannot_be_shown_is_refused_one_line_each_with_status_2)
{
    fs::create_directory(path("no_art"));
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the E of ELF is one. The unnamed stream closes at the end of the statement, so the file is
    // complete before the command runs.
    std::ofstream(path("program.ans"), std::ios::binary) << "\x7f"
                                                            "ELF"
                                                         << std::string(200, '\0');
    const test::CommandRun run = run_snapshot(
        {"--cells", path("cells.txt"), path("missing.ans"), path("no_art"), path("program.ans")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("snapshot: " + path("missing.ans") + ": no such file or folder\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("snapshot: " + path("no_art") + ": holds no art files"), std::string::npos);
    EXPECT_NE(run.output.find("snapshot: " + path("program.ans") + ": is an executable"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(path("cells.txt")));
}

TEST_F(ArtSnapshot, one_odd_file_leaves_the_rest_shown_and_is_said_after_them)
{
    fs::create_directory(path("pack"));
    std::ofstream(path("pack/a_good.ans"), std::ios::binary) << "\x1b[1;33mGood art\r\n";
    // A MOD file has its "M.K." tag at offset 1080, hence that many bytes before it.
    std::ofstream(path("pack/b_tune.ans"), std::ios::binary)
        << std::string(1080, ' ') << "M.K." << std::string(64, '\0');
    std::ofstream(path("pack/c_blanks.ans"), std::ios::binary) << std::string(40, '\0') << "after NULs\r\n";
    const test::CommandRun run = run_snapshot({"--frame", "40", "--cells", path("cells.txt"), path("pack")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("snapshot: " + path("pack/b_tune.ans") + ": is a MOD music module\n"),
              std::string::npos)
        << run.output;
    const std::vector<std::string> lines = capture({path("pack")});
    ASSERT_GE(lines.size(), 4u);
    // A long folder name is cut; the count stays at the end of the heading.
    const std::string heading = characters(lines[0]);
    EXPECT_NE(heading.find(" 3 files from "), std::string::npos) << heading;
    // The wanted ending is 12 characters long, so it starts 11 before the last character that is
    // not a blank.
    EXPECT_EQ(heading.substr(heading.find_last_not_of(' ') - 11, 12), ", 1 left out") << heading;
    EXPECT_NE(characters(lines[2]).find("a_good.ans"), std::string::npos) << characters(lines[2]);
    // The file left out takes no bar: c_blanks.ans follows a_good.ans directly, though the heading
    // counts all three.
    EXPECT_NE(characters(lines[3]).find("c_blanks.ans"), std::string::npos) << characters(lines[3]);
}

} // namespace
