// ansi2image as the build runs it: exit status, messages, output files.
#include "command_run.h"
#include "program/menu_items.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test here runs the real program through this one call, so the checks rest on what a build
// sees: the exit status, the output and the files left behind.
test::CommandRun run_ansi2image(const std::vector<std::string>& arguments)
{
    return test::run_command(ANSI2IMAGE_PATH, arguments);
}

using test::read_file;

class Ansi2Image : public test::ScratchFolderTest {
  protected:
    // Returns the full path, so a call can stand directly in an argument list. The unnamed stream
    // closes at the end of its statement, so the bytes are in the file before the program is
    // started; binary mode keeps escapes and line ends as given. No folder is created for the
    // file.
    std::string write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }

    // A menu whose every bar holds a label of the right length in 0Ah, and
    // fourteen pages each showing their item number as a letter in the first cell.
    std::vector<std::string> write_content_art() const
    {
        std::string menu;
        for (const cellview::MenuItem& item : cellview::menu_items) {
            // The item table counts rows and columns from 0, the cursor sequence from 1. The
            // column gets one more, to step over the bar's left edge cell. An item at row 2,
            // column 57, width 11 gives ESC[3;59H and a label of 9 characters in columns 59 to 67.
            menu += "\x1b[" + std::to_string(item.row + 1) + ";" + std::to_string(item.col + 2) + "H";
            menu += "\x1b[0;1;32m" + std::string(item.width - 2, 'x');
        }
        // The order is what ties a file to its item: the menu comes first, then the page of item
        // 0, 1 and so on, so the page of item n is element n + 1.
        std::vector<std::string> files = {write("menu.ans", menu)};
        for (int item = 0; item < cellview::ITEM_COUNT; ++item) {
            // A different letter for each page makes two swapped pages show up in the image.
            const std::string letter(1, static_cast<char>('A' + item));
            files.push_back(write("page" + std::to_string(item) + ".ans", letter));
        }
        return files;
    }
};

TEST_F(Ansi2Image, FailsWithStatus1NamingTheCellAndLeavesNoOutput)
{
    // The output file exists before the run, so the last check shows that a failing run removes an
    // old result, not merely that it writes none. A build could otherwise go on with stale bytes.
    const std::string bin = write("out.bin", "left from an earlier run");
    const std::string art = std::string(ANSI_FIXTURE_DIR) + "/writes_last_row.ans";
    const test::CommandRun run = run_ansi2image({"--rows", "3", "--bin", bin, art});
    EXPECT_EQ(run.status, 1);
    // Places in messages count from 1, as file:row:column. With 3 rows, row 3 is the last one and
    // has to stay unwritten.
    EXPECT_NE(run.output.find(art + ":3:5: writes into row 3"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(bin));
}

TEST_F(Ansi2Image, AnInputThatCannotBeReadGetsOneLineAndStatus1)
{
    fs::create_directory(path("folder"));
    struct Case {
        std::string input;
        const char* cause;
    };
    for (const Case& c :
         {Case{path("folder"), "Is a directory"}, Case{path("missing.ans"), "No such file"}}) {
        SCOPED_TRACE(c.input);
        const test::CommandRun run = run_ansi2image({"--rows", "25", "--bin", path("out.bin"), c.input});
        EXPECT_EQ(run.status, 1) << run.output;
        // Position 0 means that the message starts with the path as it was given, with nothing
        // printed before it.
        EXPECT_EQ(run.output.find(c.input + ": cannot be read: " + c.cause), 0u) << run.output;
        // The first line break is also the last character, so there is exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        EXPECT_FALSE(fs::exists(path("out.bin")));
    }
}

TEST_F(Ansi2Image, ChecksTheMenuRulesOfASingleImageWithMenu)
{
    // ESC[0;32m is dark green, attribute 02h, while a label must be in 0Ah. The place is the first
    // label cell of entry 0, so the same file is good art as a plain image and breaks a rule only
    // once --menu is given.
    const std::string page = write("page.ans", "\x1b[3;59H\x1b[0;32mEditorial");
    EXPECT_EQ(run_ansi2image({"--rows", "26", page}).status, 0);
    const test::CommandRun run = run_ansi2image({"--rows", "26", "--menu", page});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(page + ":3:59: menu entry 0: label cells"), std::string::npos) << run.output;
}

TEST_F(Ansi2Image, RefusesWrongArgumentsWithStatus2AndTheUsage)
{
    const std::string art = write("art.ans", "x");
    // Fifteen files are the full set, a menu and fourteen pages; the list of fourteen below is one
    // short. Status 2 is for such wrong arguments, where faulty art gives status 1.
    const std::vector<std::string> fifteen(15, art);
    std::vector<std::string> fourteen(14, art);
    std::vector<std::string> menu_without_rows = fifteen;
    // Here the number of files is right, so the refusal comes from --menu being given without
    // --rows.
    menu_without_rows.insert(menu_without_rows.begin(), "--menu");
    fourteen.insert(fourteen.begin(), {"--bin", path("out.bin")});
    // The row counts cover zero, a word and a number too large for 64 bits. The others cover
    // options without a value, given twice, unknown, or not allowed together, such as --cpp with
    // --rows.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--rows"},
        {"--rows", "0", art},
        {"--rows", "many", art},
        {"--rows", "99999999999999999999", art},
        {"--rows", "3", art, art},
        {"--rows", "3", "--rows", "3", art},
        {"--rows", "3", "--cpp", path("out.cpp"), art},
        {"--frobnicate", art},
        {"--bin"},
        fourteen,
        menu_without_rows,
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string shown;
        // The whole command line goes into the trace, since the cases have no names of their own.
        for (const std::string& argument : arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        const test::CommandRun run = run_ansi2image(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("usage: ansi2image"), std::string::npos) << run.output;
    }
    // Holds for all the cases together: the one that names out.bin is refused before anything is
    // written.
    EXPECT_FALSE(fs::exists(path("out.bin")));
}

TEST_F(Ansi2Image, WritesASingleImageAsRowsOf160Bytes)
{
    const std::string art = write("art.ans", "\x1b[1;31mA\x1b[2;80H\x1b[0mz");
    const std::string bin = path("art.bin");
    const test::CommandRun run = run_ansi2image({"--rows", "3", "--bin", bin, art});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string image = read_file(bin);
    ASSERT_EQ(image.size(), 3u * 160u);
    // A cell is its character, then its attribute: light red on black is 0Ch. The next cell was
    // never written and is two zero bytes, not a space in 07h. The length of 4 is needed because
    // the literal contains zero bytes.
    EXPECT_EQ(image.substr(0, 4), std::string("A\x0c\0\0", 4));
    // Row 2, column 80 is the last cell of the second row: 160 bytes for the row before, then 79
    // cells of 2 bytes.
    EXPECT_EQ(image.substr(160 + 158, 2), "z\x07");
    EXPECT_EQ(image.substr(320), std::string(160, '\0'));
}

TEST_F(Ansi2Image, LaysOutTheMenuAndThePagesInItemOrder)
{
    std::vector<std::string> arguments = {"--cpp", path("content.cpp"), "--bin", path("content.bin")};
    for (const std::string& file : write_content_art())
        arguments.push_back(file);
    const test::CommandRun run = run_ansi2image(arguments);
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string image = read_file(path("content.bin"));
    ASSERT_EQ(image.size(), cellview::content_image_bytes());
    const cellview::MenuItem& first = cellview::menu_items[0];
    // The first label cell is one past the bar's left edge. For row 2, column 57 the offset is (2
    // * 80 + 57 + 1) * 2 = 436.
    EXPECT_EQ(image.substr((first.row * 80 + first.col + 1) * 2, 2), "x\x0a");
    // Pages follow the menu without gaps and differ in length, so the offset has to be summed page
    // by page and cannot be computed from the item number alone.
    size_t page_offset = cellview::MENU_IMAGE_ROWS * cellview::TEXT_ROW_BYTES;
    for (int item = 0; item < cellview::ITEM_COUNT; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(image.substr(page_offset, 4),
                  std::string(1, static_cast<char>('A' + item)) + std::string("\x07\0\0", 3));
        page_offset += cellview::PAGE_ROWS[item] * cellview::TEXT_ROW_BYTES;
    }

    const std::string source = read_file(path("content.cpp"));
    const std::string definition = "alignas(16) extern const uint8_t content_image[" +
                                   std::to_string(cellview::content_image_bytes()) + "] = {";
    EXPECT_NE(source.find(definition), std::string::npos);
    EXPECT_NE(source.find("#include \"content/content_image.h\""), std::string::npos);
    // The source has sixteen bytes to a line, indented by four spaces; any stretch of unwritten
    // cells gives a line such as this.
    EXPECT_NE(source.find("    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                          "0x00, 0x00, 0x00, 0x00,\n"),
              std::string::npos);
}

TEST_F(Ansi2Image, WritesNoContentImageWhenOnePageBreaksARule)
{
    std::vector<std::string> files = write_content_art();
    // Element 0 is the menu, so element 5 is the page of item 4. It is written again under the
    // same name, now with text in its last row.
    files[5] = write("page4.ans", "\x1b[24;1Hlast row");
    std::vector<std::string> arguments = {"--cpp", path("content.cpp"), "--bin", path("content.bin")};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const test::CommandRun run = run_ansi2image(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(files[5] + ":24:1: writes into row 24"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(path("content.cpp")));
    EXPECT_FALSE(fs::exists(path("content.bin")));
    // Neither the results nor a half-written file under a temporary name may remain, though the
    // other fourteen files are good.
    EXPECT_FALSE(fs::exists(path("content.bin.partial")));
}

// The build's own run: the shipped folder from its manifest, to the bytes
// the program is built with; a manifest that says other than the item
// table stops the build.
TEST_F(Ansi2Image, BuildsTheShippedFolderAndHoldsItsManifestToTheItemTable)
{
    const std::string bin = path("content.bin");
    const test::CommandRun built = run_ansi2image({"--folder", CONTENT_FOLDER, "--bin", bin});
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(read_file(bin), read_file(BUILT_CONTENT_IMAGE));

    const fs::path folder = path("content");
    // The manifest is changed in a copy, so the shipped folder stays as it is. Without the
    // recursive option only the files directly in the folder are copied.
    fs::copy(CONTENT_FOLDER, folder);
    std::string manifest = read_file(folder / "issue.manifest");
    // This text has to occur in the shipped manifest: if it is not found, replace() throws
    // std::out_of_range and the test fails. A change to the first entry's rows or bar must be made
    // here and in the expected message too.
    const std::string editorial = "rows 49, bar 58 3 11";
    manifest.replace(manifest.find(editorial), editorial.size(), "rows 50, bar 58 3 11");
    std::ofstream(folder / "issue.manifest", std::ios::binary) << manifest;
    const test::CommandRun differs = run_ansi2image({"--folder", folder.string(), "--bin", bin});
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.output.find("entry 0: the manifest gives bar 58 3 11, rows 50; the item table bar 58 3 "
                                  "11, rows 49"),
              std::string::npos)
        << differs.output;
    // The first run wrote this file, so its absence shows that the failing run took it away.
    EXPECT_FALSE(fs::exists(bin));
}

} // namespace
