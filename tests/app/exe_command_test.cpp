// cellview --exe as a person runs it: the shipped folder written to the
// very bytes the build makes, each limit refused with one line and status
// 2 and nothing written, a folder of loose art written with what is not
// art listed, an issue folder's page written with its own font and palette,
// and an existing file replaced only with --force.
#include "arj_fixture.h"
#include "command_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

test::CommandRun run_cellview(const std::vector<std::string>& arguments)
{
    return test::run_command(CELLVIEW_COMMAND, arguments);
}

class WriteExe : public test::ScratchFolderTest {
  protected:
    void write(const std::string& name, const std::string& contents) const
    {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << contents;
    }

    // A folder with a manifest of `entries` pages of `rows` rows each.
    std::string issue_folder(const std::string& name, int entries, int rows) const
    {
        std::string manifest = "title Many\n";
        for (int i = 0; i < entries; ++i) {
            const std::string file = "p" + std::to_string(i) + ".ans";
            write(name + "/" + file, "page " + std::to_string(i));
            manifest += file + " | Page " + std::to_string(i) + " | rows " + std::to_string(rows) + "\n";
        }
        write(name + "/issue.manifest", manifest);
        return path(name);
    }

    // Only the files given: no temporary left beside them.
    std::vector<std::string> files_here() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(WriteExe, WritesTheShippedFolderAsTheBuildWritesCellviewExe)
{
    const std::string out = path("SHIPPED.EXE");
    const test::CommandRun run = run_cellview({"--exe", out, CONTENT_FOLDER});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("14 entries"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("left of the 589,824 a 640 KiB PC has free for it"), std::string::npos);
    EXPECT_EQ(test::read_file(out), test::read_file(CELLVIEW_DOS_EXE));
}

TEST_F(WriteExe, RefusesWhatBreaksALimitWithOneLineAndStatus2)
{
    struct Case {
        const char* what;
        std::string folder;
        const char* says;
    };
    const Case cases[] = {
        {"1025 entries", issue_folder("many", 1025, 2), "entry 1025: a menu holds at most 1024 entries"},
        {"a page of 65536 rows", issue_folder("tall", 1, 65536), "a page has 1 to 65535 rows"},
        {"no art", path("empty"), "no art files"},
    };
    fs::create_directories(path("empty"));
    const std::string out = path("OUT.EXE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::CommandRun run = run_cellview({"--exe", out, c.folder});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_TRUE(files_here().empty());
}

TEST_F(WriteExe, WritesTheArtOfAFolderWithoutAManifestAndListsWhatIsNotArt)
{
    write("loose/one.ans", "\x1b[1;32mone\r\n");
    write("loose/two.ans", "two");
    write("loose/clip.ans", std::string("\0\0\0\x18"
                                        "ftypM4A \0\0\0\0",
                                        16));
    const std::string out = path("LOOSE.EXE");
    const test::CommandRun run = run_cellview({"--exe", out, path("loose")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("2 entries"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cellview: " + path("loose/clip.ans") + ": is an MP4/M4A audio file\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(test::read_file(out).substr(0, 2), "MZ");

    // With a manifest the folder is an issue, built strictly: the same file refuses it.
    write("strict/clip.ans", std::string("\0\0\0\x18"
                                         "ftypM4A \0\0\0\0",
                                         16));
    write("strict/one.ans", "one");
    write("strict/issue.manifest", "title Strict\none.ans | One\nclip.ans | Clip\n");
    const test::CommandRun strict = run_cellview({"--exe", path("STRICT.EXE"), path("strict")});
    EXPECT_EQ(strict.status, 2) << strict.output;
    EXPECT_NE(strict.output.find("clip.ans: is an MP4/M4A audio file"), std::string::npos) << strict.output;
    EXPECT_FALSE(fs::exists(path("STRICT.EXE")));
}

// The members of an .arj are entries like loose files; one that cannot be
// opened is listed with its reason.
TEST_F(WriteExe, WritesTheArtOfAnArjAndListsWhatItCannotOpen)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const std::vector<uint8_t> art =
        test::arj_of({{"one.ans", "\x1b[1;32mone\r\n"}, {"deeper/two.asc", "two\r\n"}}, "-m1");
    const std::vector<uint8_t> locked = test::arj_of({{"secret.ans", "secret\r\n"}}, "-m1 -gOPEN");
    ASSERT_FALSE(art.empty());
    ASSERT_FALSE(locked.empty());
    write("packs/art.arj", std::string(art.begin(), art.end()));
    write("packs/locked.arj", std::string(locked.begin(), locked.end()));
    const test::CommandRun run = run_cellview({"--exe", path("PACKS.EXE"), path("packs")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("2 entries"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cellview: " + path("packs/locked.arj/secret.ans") +
                              ": is encrypted with a password; not opened\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(test::read_file(path("PACKS.EXE")).substr(0, 2), "MZ");
}

TEST_F(WriteExe, ReplacesAnExistingFileOnlyWithForce)
{
    const std::string out = path("ART.EXE");
    write("ART.EXE", "mine");
    const std::string art = issue_folder("art", 2, 3);

    const test::CommandRun kept = run_cellview({"--exe", out, art});
    EXPECT_EQ(kept.status, 2);
    EXPECT_NE(kept.output.find("already exists (--force replaces it)"), std::string::npos) << kept.output;
    EXPECT_EQ(test::read_file(out), "mine");

    const test::CommandRun replaced = run_cellview({"--exe", out, "--force", art});
    ASSERT_EQ(replaced.status, 0) << replaced.output;
    const std::string exe = test::read_file(out);
    EXPECT_EQ(exe.substr(0, 2), "MZ");
    EXPECT_EQ(files_here(), std::vector<std::string>{"ART.EXE"});
}

TEST_F(WriteExe, PutsPagesBeyondThePCsMemoryAfterTheLoadModule)
{
    // 15 pages of 255 rows: 612,000 bytes of pages, more than the 589,824
    // bytes a 640 KiB PC leaves a program.
    const std::string out = path("LARGE.EXE");
    const test::CommandRun run = run_cellview({"--exe", out, issue_folder("large", 15, 255)});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string exe = test::read_file(out);
    // The header's last page and its length say where the load module ends.
    const auto word = [&exe](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(exe[at]) | static_cast<uint8_t>(exe[at + 1]) << 8);
    };
    const size_t last_page_bytes = word(2);
    const size_t loaded = (word(4) - (last_page_bytes != 0)) * 512u + last_page_bytes;
    EXPECT_LT(loaded, 589824u) << "the loader reads what fits";
    ASSERT_EQ(exe.size(), loaded + 15 * 255 * 160u) << "every page follows the load module";
    // Each page holds its own words: "page N" in its first row.
    for (int page = 0; page < 15; page += 7) {
        SCOPED_TRACE(page);
        const size_t first = loaded + static_cast<size_t>(page) * 255 * 160;
        const std::string text = "page " + std::to_string(page);
        for (size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(exe[first + i * 2], text[i]);
    }
}

// An issue folder's XBin page brings its font and palette into the
// executable: the look table beside the item table names them, one look an
// entry, and the program loads them from where it points.
TEST_F(WriteExe, WritesTheLookTableOfAnIssueFolderWithTheFontAndPaletteItNames)
{
    write("looks/plain.ans", "plain");
    fs::copy_file(fs::path(FORMAT_FIXTURE_DIR) / "font_and_palette.xb", path("looks/own.xb"));
    write("looks/issue.manifest", "title Looks\nplain.ans | Plain\nown.xb | Own\n");
    const std::string out = path("LOOKS.EXE");
    const test::CommandRun run = run_cellview({"--exe", out, path("looks")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string exe = test::read_file(out);
    // After its 11 bytes of header an XBin has its 16 colours, then 256 glyphs of 16 lines.
    const std::string xbin = test::read_file(path("looks/own.xb"));
    const std::string palette = xbin.substr(11, 48);
    const std::string font = xbin.substr(11 + 48, 256 * 16);

    const auto word = [&exe](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(exe[at]) | static_cast<uint8_t>(exe[at + 1]) << 8);
    };
    // The load module's paragraphs count from the end of the header.
    const size_t module = word(8) * 16;
    const auto block = [&exe, module](size_t segment, size_t bytes) {
        return module + segment * 16 + bytes <= exe.size() ? exe.substr(module + segment * 16, bytes)
                                                           : std::string();
    };
    // A look: flags (01h its own font, 04h its own palette), the font's
    // height, and the font's and the palette's far pointers, offset then
    // segment; the plain page's look before it has no flags.
    constexpr size_t LOOK_BYTES = 10;
    size_t looks_found = 0;
    for (size_t at = module + LOOK_BYTES; at + LOOK_BYTES <= exe.size(); ++at) {
        if ((exe[at] & 0x05) != 0x05 || exe[at + 1] != 16 || word(at + 2) != 0 || word(at + 6) != 0) continue;
        if (block(word(at + 4), font.size()) != font || block(word(at + 8), palette.size()) != palette)
            continue;
        EXPECT_EQ(exe.substr(at - LOOK_BYTES, LOOK_BYTES), std::string(LOOK_BYTES, '\0'));
        ++looks_found;
    }
    EXPECT_EQ(looks_found, 1u);
}

// The README's figure of what the shipped issue takes once loaded is the
// one the command prints.
TEST_F(WriteExe, TheReadmeSaysWhatTheShippedIssueTakesAsTheCommandDoes)
{
    const test::CommandRun run = run_cellview({"--exe", path("SHIPPED.EXE"), CONTENT_FOLDER});
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(run.output, figures,
                                  std::regex("([0-9,]+) bytes of memory once loaded, ([0-9,]+) left")))
        << run.output;
    const std::string expected = "takes " + figures[1].str() + " bytes and leaves " + figures[2].str();
    // The README wraps its lines; compare with single spaces.
    const std::string readme = std::regex_replace(test::read_file(README), std::regex("\\s+"), " ");
    EXPECT_NE(readme.find(expected), std::string::npos) << "README.md should say: " << expected;
}

// A place the file cannot be written is a failure, not a refusal of the
// art: status 1, as the manual lists it, one line, and nothing left behind.
TEST_F(WriteExe, AFileThatCannotBeWrittenIsAFailureWithStatus1)
{
    const std::string art = issue_folder("art", 2, 3);
    const test::CommandRun run = run_cellview({"--exe", path("no_such_folder/ART.EXE"), art});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(run.output.rfind("cellview: ", 0), 0u) << run.output;
    EXPECT_FALSE(fs::exists(path("no_such_folder")));
}

TEST(ExeCommandLine, BadOptionsExitWithStatus2AndSayWhy)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"--exe"}, "--exe needs a file name"},
        {{"--exe", "OUT.EXE"}, "--exe needs the art files or the folder to write"},
        {{"--force", "a.ans"}, "--force goes with --exe"},
        {{"--exe", "OUT.EXE", "--window", "a.ans"}, "--exe writes a file and shows nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const test::CommandRun run = run_cellview(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
