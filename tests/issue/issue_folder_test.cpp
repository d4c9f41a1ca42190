// Issue folders: what the manifest says and each mistake in it, named by
// row and column; the pages built with the image rules kept; a menu file
// checked against the manifest's bars; the generated menu otherwise; the
// 80x50 and iCE facts.
#include "command_run.h"
#include "host/issue/issue_folder.h"
#include "host/issue/manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using host::issue::parse_manifest;

TEST(Manifest, ReadsTheTitleTheMenuAndEachEntryWithItsOptions)
{
    // One text mixes CR LF and LF endings, a comment, a blank line, blanks around the title and
    // options out of any fixed order, all of which the parser has to take without an error.
    const host::issue::ParsedManifest parsed = parse_manifest("# a comment\r\n"
                                                              "title  Our First Issue \r\n"
                                                              "\n"
                                                              "menu menu.ans\n"
                                                              "a.ans | Alpha | rows 30, bar 58 3 11, 80x50\n"
                                                              "b.ans\n"
                                                              "c.ans | | ice on\n"
                                                              "d.ans | Delta | ice off\n",
                                                              "issue.manifest");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const host::issue::Manifest& manifest = parsed.manifest;
    EXPECT_EQ(manifest.title, "Our First Issue");
    EXPECT_EQ(manifest.menu_file, "menu.ans");
    ASSERT_EQ(manifest.entries.size(), 4u);
    const host::issue::ManifestEntry& a = manifest.entries[0];
    // The line number counts the comment and the blank line too, so errors found later, while
    // building, can point at the row an editor shows.
    EXPECT_EQ(a.line, 5);
    EXPECT_EQ(a.file, "a.ans");
    EXPECT_EQ(a.label, "Alpha");
    EXPECT_EQ(a.rows, 30);
    EXPECT_TRUE(a.lines_50);
    ASSERT_TRUE(a.bar);
    EXPECT_EQ(a.bar->column, 57); // stored 0-based, as the item table has it
    EXPECT_EQ(a.bar->row, 2);
    EXPECT_EQ(a.bar->width, 11);
    EXPECT_FALSE(a.ice_colours);
    EXPECT_EQ(manifest.entries[1].label, "");
    // Zero means that no height was given and the art decides. It cannot be mistaken for a written
    // value, since "rows 0" is refused.
    EXPECT_EQ(manifest.entries[1].rows, 0);
    EXPECT_EQ(manifest.entries[2].ice_colours, true);
    EXPECT_EQ(manifest.entries[3].ice_colours, false);
}

// A UTF-8 byte order mark, which some editors write first, is not text.
TEST(Manifest, SkipsAByteOrderMarkBeforeTheTitle)
{
    // Left in place, the mark's three bytes would stand before "title" and the first line would
    // not be recognised. Only one mark is skipped; a second one is an error at 1:1.
    const host::issue::ParsedManifest parsed = parse_manifest("\xef\xbb\xbftitle Marked\na.ans | A\n", "m");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    EXPECT_EQ(parsed.manifest.title, "Marked");
    ASSERT_EQ(parsed.manifest.entries.size(), 1u);
    EXPECT_EQ(parsed.manifest.entries[0].file, "a.ans");
}

TEST(Manifest, NamesEachMistakeByRowAndColumn)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Columns count from 1. An unknown option is named where it starts, a bad value where the
    // value starts: in "a.ans | A | rows 65536" the option is at 13 and the number at 18. "bar 70
    // 3 12" would end at column 81, one past the screen, and row 26 is the menu's closing row. An
    // escape byte in the text is spelled out as \x1b, so printing the error cannot drive a
    // terminal.
    const Case cases[] = {
        {"a.ans | A\n", "m:1:1: the manifest starts with the issue's title: title TEXT"},
        {"", "m: no title: the manifest starts with title TEXT"},
        {"title T\na.ans | A | 80x25\n", "m:2:13: unknown option '80x25'"},
        {"title T\na.ans | A | rows 65536\n", "m:2:18: a page has 1 to 65535 rows"},
        {"title T\na.ans | A | rows 0\n", "m:2:18: a page has 1 to 65535 rows"},
        {"title T\na.ans | A | width 0\n", "m:2:19: art is 1 to 1024 columns wide"},
        {"title T\na.ans | A | width 1025\n", "m:2:19: art is 1 to 1024 columns wide"},
        {"title T\na.ans | A | bar 70 3 12\n", "m:2:17: bar COLUMN ROW WIDTH"},
        {"title T\na.ans | A | bar 1 26 5\n", "m:2:17: bar COLUMN ROW WIDTH"},
        {"title T\na.ans | A | ice maybe\n", "m:2:13: unknown option 'ice maybe'"},
        {"title T\na.ans | A | 80x50,\n", "m:2:19: an empty option"},
        {"title T\na.ans | A | 80x50 | x\n", "m:2:21: an entry is FILE | LABEL | OPTIONS"},
        {"title T\n | A\n", "m:2:2: an entry starts with the name of a file in the folder"},
        {"title T\n../a.ans | A\n", "m:2:1: an entry starts with the name of a file in the folder"},
        {"title T\n.. | Up\n", "m:2:1: an entry starts with the name of a file in the folder"},
        {"title T\n. | Here\n", "m:2:1: an entry starts with the name of a file in the folder"},
        {"title T\nmenu /etc/passwd\n", "m:2:6: menu takes the name of a file in the folder"},
        {"title T\nmenu ../m.ans\n", "m:2:6: menu takes the name of a file in the folder"},
        {"title T\nmenu ..\n", "m:2:6: menu takes the name of a file in the folder"},
        {"title T\na.ans | A | \x1b[2J\n", "m:2:13: unknown option '\\x1b[2J'"},
        {"\xef\xbb\xbf\xef\xbb\xbftitle T\n", "m:1:1: the manifest starts with the issue's title"},
        {"title T\na.ans\nmenu m.ans\n", "m:3:1: the menu file comes before the entries"},
        {"title T\nmenu m.ans\nmenu n.ans\n", "m:3:1: a second menu file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const host::issue::ParsedManifest parsed = parse_manifest(c.text, "m");
        // Exactly one error is expected, so a mistake must not set off further ones: a manifest
        // without a title does not also complain about the entry it found instead.
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors.front().rfind(c.error, 0), 0u) << parsed.errors.front();
    }
}

// Every cut and every changed byte of a good manifest is read to the end,
// and each error it gives names the manifest and, past the title, a row
// and a column.
TEST(Manifest, ReadsMangledTextToTheEndNamingWhereEachErrorIs)
{
    const std::string good = "title T\nmenu m.ans\na.ans | A | rows 30, bar 58 3 11, 80x50, ice on\n";
    const char replacements[] = {'\0', '\n', '|', ',', ' ', '9', 'x', '\xff'};
    std::vector<std::string> texts;
    // The cuts run from the empty text to the whole one. With 67 bytes that makes 68 cuts, and 8
    // replacements at each byte add 536 more, 604 texts in all.
    for (size_t cut = 0; cut <= good.size(); ++cut)
        texts.push_back(good.substr(0, cut));
    for (size_t at = 0; at < good.size(); ++at) {
        for (char replacement : replacements) {
            std::string text = good;
            text[at] = replacement;
            texts.push_back(text);
        }
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (const std::string& error : parse_manifest(text, "m").errors) {
            // The name "m:" must be followed by a second colon, as in "m:2:13:", which sets a
            // placed error apart from "m: no title", the one message that has no row to point at.
            const bool placed = error.rfind("m:", 0) == 0 && error.find(':', 2) != std::string::npos;
            EXPECT_TRUE(placed || error.rfind("m: no title", 0) == 0) << error;
        }
    }
}

// Each test writes a manifest and its art into the scratch folder and then calls build, which
// reads them from disk. Files must therefore be written first, and writing a name again replaces
// the file, which the tests with many cases rely on.
class IssueFolder : public test::ScratchFolderTest {
  protected:
    void write(const std::string& name, const std::string& contents) const
    {
        // Binary mode keeps CR LF and control bytes as given. The stream is a temporary that
        // closes at the end of the statement, so the contents are on disk before build reads them.
        std::ofstream(path(name), std::ios::binary) << contents;
    }

    host::issue::FolderBuild build() const { return host::issue::build_issue_folder(directory_.string()); }

    // The first error that starts with `start`, or the errors if none does.
    static std::string error_starting(const host::issue::FolderBuild& built, const std::string& start)
    {
        // Returning `start` itself on a match lets the caller compare with EXPECT_EQ, so a failure
        // prints the errors that did come instead of a bare false. With no errors the result is
        // empty, which equals no expected text.
        std::string all;
        for (const std::string& error : built.errors) {
            if (error.rfind(start, 0) == 0) return start;
            all += error + "\n";
        }
        return all;
    }
};

TEST_F(IssueFolder, BuildsEachPageAtItsHeightWithTheFactsAndAGeneratedMenu)
{
    write("issue.manifest", "title Two pages\n"
                            "tall.ans | Tall\n"
                            "fifty.ans | Fifty | 80x50, rows 50\n"
                            "bright.ans | | ice on\n");
    std::string tall;
    // Forty rows ending in CR LF make a page of 41: unlike the single-file builder, a folder's
    // page gets a closing row after its art. The 80x50 page has none and stays at the 50 rows it
    // asks for.
    for (int row = 0; row < 40; ++row)
        tall += "row\r\n";
    write("tall.ans", tall);
    write("fifty.ans", "fifty");
    // Blink gives 80h, the red background 40h and the default foreground 07h, together the C7h
    // expected below. Without "ice on" in the manifest the blink bit would be refused.
    write("bright.ans", "\x1b[5;41mX"); // the blink bit: a bright background with iCE colours
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.issue) << built.errors.front();
    const cellview::mzexe::IssueImage& issue = *built.issue;
    ASSERT_EQ(issue.items.size(), 3u);
    EXPECT_EQ(issue.items[0].rows, 41); // the art's 40 rows and the closing row
    EXPECT_EQ(issue.items[1].rows, 50);
    EXPECT_EQ(issue.items[2].rows, 2);
    EXPECT_EQ(issue.facts.last_item, 2);
    // Bit n of the first byte belongs to entry n: entry 1 gives 02h here, and entry 2 gives 04h
    // for iCE colours.
    EXPECT_EQ(issue.facts.lines_50.bits[0], 0x02);
    EXPECT_EQ(issue.facts.ice_colours.bits[0], 0x04);
    // The menu first, then the pages back to back, named by paragraph.
    EXPECT_EQ(unsigned{issue.items[0].page.segment}, cellview::MENU_IMAGE_ROWS * 10u);
    EXPECT_EQ(unsigned{issue.items[1].page.segment}, (cellview::MENU_IMAGE_ROWS + 41u) * 10u);
    EXPECT_EQ(issue.images.size(), (cellview::MENU_IMAGE_ROWS + 41 + 50 + 2) * 160u);
    const size_t bright = issue.items[2].page.segment * 16u;
    EXPECT_EQ(issue.images[bright], 'X');
    EXPECT_EQ(issue.images[bright + 1], 0xC7);
    // The generated menu lists the labels in manifest order, and "bright.ans"
    // by its file name, which is all it has.
    const auto row_text = [&issue](int row) {
        // Collects only the character bytes of one menu row, so that a label can be searched for
        // whatever its column or colour.
        std::string text;
        for (int column = 0; column < 80; ++column)
            text += static_cast<char>(issue.images[static_cast<size_t>(row * 80 + column) * 2]);
        return text;
    };
    EXPECT_NE(row_text(0).find("Two pages"), std::string::npos);
    EXPECT_NE(row_text(issue.items[0].row).find("Tall"), std::string::npos);
    EXPECT_NE(row_text(issue.items[2].row).find("bright.ans"), std::string::npos);
}

TEST_F(IssueFolder, ReadsArtWithoutSauceAtTheManifestsWidth)
{
    write("issue.manifest", "title Narrow\nnarrow.ans | Narrow | width 40\n");
    write("narrow.ans", std::string(40, 'a') + std::string(10, 'b'));
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    const cellview::mzexe::IssueImage& issue = *built.issue;
    ASSERT_EQ(issue.items.size(), 1u);
    EXPECT_EQ(issue.items[0].rows, 3) << "two rows of art and the closing row";
    // The art wraps at 40, but a stored row still takes 160 bytes: the second row begins at page +
    // 160, and the cell after the 40th character is a zero cell.
    const size_t page = issue.items[0].page.segment * 16u;
    EXPECT_EQ(issue.images[page + 39 * 2], 'a');
    EXPECT_EQ(issue.images[page + 40 * 2], 0) << "the 41st character wraps to the next row";
    EXPECT_EQ(issue.images[page + 160], 'b');
}

// A page 82 columns wide takes 164 bytes a row, no whole number of
// paragraphs: the next page still starts on one, and so do the images' ends.
TEST_F(IssueFolder, StartsEachPageOnAParagraphWhateverTheWidthBeforeIt)
{
    // Two rows of 164 bytes take 328, or 20.5 paragraphs, so a page after them can start no
    // earlier than byte 336. Without that padding its segment, a whole number of paragraphs, would
    // point into the wrong cells.
    write("issue.manifest",
          "title Odd\nwide.ans | Wide | width 82\nnext.ans | Next\nlast.ans | Last | width 82\n");
    write("wide.ans", std::string(82, 'w'));
    write("next.ans", "next");
    write("last.ans", std::string(82, 'l'));
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.issue) << built.errors.front();
    const cellview::mzexe::IssueImage& issue = *built.issue;
    ASSERT_EQ(issue.items.size(), 3u);
    EXPECT_EQ(issue.items[0].columns, 82);
    // The first letter of a page shows that its segment was worked out after the padding; `at`
    // throws when it points past the images.
    EXPECT_EQ(issue.images.at(issue.items[1].page.segment * 16u), 'n');
    EXPECT_EQ(issue.images.at(issue.items[2].page.segment * 16u), 'l');
    EXPECT_EQ(issue.images.size() % 16, 0u);
}

TEST_F(IssueFolder, BuildsPcboardAvatarAndUtf8PagesFromWhatTheirCodesDraw)
{
    write("issue.manifest", "title Codes\n"
                            "board.pcb | Board\n"
                            "avatar.avt | Avatar\n"
                            "unicode.ans | Unicode\n");
    // The code @X1F sets attribute 1Fh. The AVATAR bytes set 4Eh and then repeat DBh three times,
    // so column 2 holds the last copy. The UTF-8 pair is a double-line corner and a double
    // horizontal line, which CP437 has at C9h and CDh.
    write("board.pcb", "@X1Fboard");
    write("avatar.avt", "\x16\x01\x4e\x19\xdb\x03");
    write("unicode.ans", "\xe2\x95\x94\xe2\x95\x90");
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.issue) << built.errors.front();
    const cellview::mzexe::IssueImage& issue = *built.issue;
    ASSERT_EQ(issue.items.size(), 3u);
    // Reads from the page's first row only, as a character and attribute pair; int makes a failed
    // comparison print numbers instead of raw bytes.
    const auto cell = [&issue](size_t item, size_t column) {
        const size_t at = issue.items[item].page.segment * 16u + column * 2;
        return std::pair<int, int>{issue.images[at], issue.images[at + 1]};
    };
    EXPECT_EQ(cell(0, 0), (std::pair<int, int>{'b', 0x1F}));
    EXPECT_EQ(cell(1, 2), (std::pair<int, int>{0xDB, 0x4E}));
    EXPECT_EQ(cell(2, 1), (std::pair<int, int>{0xCD, 0x07}));
}

TEST_F(IssueFolder, RefusesArtThatBreaksTheRulesNamingFileRowAndColumn)
{
    struct Case {
        const char* what;
        const char* manifest;
        const char* art; // written as a.ans
        std::string error;
    };
    // Errors about a file begin with its full path, so the scratch folder's name has to be part of
    // each expected text.
    const std::string folder = directory_.string();
    std::filesystem::create_directory(path("sub"));
    std::string fifty_rows_and_one;
    for (int row = 1; row <= 50; ++row)
        fifty_rows_and_one += "row\r\n";
    // The last line has no line end but still counts, which makes the art 51 rows high, one more
    // than an 80x50 page can show.
    fifty_rows_and_one += "one more";
    // The expected texts are beginnings of errors. With "rows 2" the second row is the closing
    // row, so the "b" at 2:1 is refused. In the last case the bar covers columns 3 to 7 and its
    // text starts at 4, while m.ans has its label at column 10, which leaves that place blank.
    const Case cases[] = {
        {"a blink bit without iCE colours", "title T\na.ans\n", "ab\x1b[5mc",
         folder + "/a.ans:1:3: cell with the blink bit"},
        {"a write into the closing row", "title T\na.ans | A | rows 2\n", "a\r\nb",
         folder + "/a.ans:2:1: writes into row 2"},
        {"an 80x50 page over 50 rows", "title T\na.ans | A | 80x50, rows 51\n", "a",
         folder + "/issue.manifest:2:1: an 80x50 page has at most 50 rows, not 51"},
        {"a file not there", "title T\nb.ans\n", "a", folder + "/b.ans: no such file"},
        {"an entry that is the folder's subfolder", "title T\nsub\n", "a",
         folder + "/sub: is a folder, not a file"},
        {"an 80x50 page of 50 rows and one more", "title T\na.ans | A | 80x50\n", fifty_rows_and_one.c_str(),
         folder + "/issue.manifest:2:1: an 80x50 page has at most 50 rows, not 51"},
        {"no entries", "title T\n", "a", folder + "/issue.manifest: no entries"},
        {"a menu file without bars", "title T\nmenu m.ans\na.ans\n", "a",
         folder + "/issue.manifest:3:1: with a menu file every entry needs bar COLUMN ROW WIDTH"},
        {"a label where the menu file has none", "title T\nmenu m.ans\na.ans | A | bar 3 3 5\n", "a",
         folder + "/m.ans:3:4: menu entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three files are written afresh for each case, so nothing is left from the one
        // before; m.ans matters only where the manifest has a menu line.
        write("issue.manifest", c.manifest);
        write("a.ans", c.art);
        write("m.ans", "\x1b[0;1;32m\x1b[3;10HA label");
        const host::issue::FolderBuild built = build();
        EXPECT_FALSE(built.issue);
        EXPECT_EQ(error_starting(built, c.error), c.error);
    }
}

// An 80x50 page is shown whole and still, so all its 50 rows are art: by
// its SAUCE font or by the manifest, with rows 50 or its own height.
TEST_F(IssueFolder, BuildsAFullScreen80x50PageOf50RowsOfArt)
{
    // Each row is reached by a cursor position and not by a line end, so nothing after row 50
    // moves the cursor on to a 51st, which would make the page too tall.
    std::string fifty;
    for (int row = 1; row <= 50; ++row)
        fifty += "\x1b[" + std::to_string(row) + ";1H" + std::to_string(row);
    // The pieces add up to the record's offsets: 7 + 83 + 4 = 94 for the two type bytes, width 80
    // and height 50 as low byte first at 96, and the font at 106. The four size bytes contain
    // NULs, so their length is given explicitly; as a plain literal they would end after the
    // first.
    std::string record = "SAUCE00" + std::string(83, ' ') + std::string(4, '\0') + "\x01\x01" +
                         std::string("\x50\x00\x32\x00", 4) + std::string(6, '\0') + "IBM VGA50";
    // The font name ends at byte 115, so 13 zeros fill the record to 128 and also end the name.
    record += std::string(128 - record.size(), '\0');
    // The same art must give the same page however the mode is chosen. None of the three gets a
    // closing row, since that would be row 51.
    const struct {
        const char* what;
        const char* manifest;
        std::string art;
    } cases[] = {
        {"by its SAUCE font", "title T\na.ans | A\n", fifty + "\x1a" + record},
        {"by the manifest", "title T\na.ans | A | 80x50\n", fifty},
        {"by the manifest, with rows 50", "title T\na.ans | A | 80x50, rows 50\n", fifty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("issue.manifest", c.manifest);
        write("a.ans", c.art);
        const host::issue::FolderBuild built = build();
        ASSERT_TRUE(built.issue) << built.errors.front();
        ASSERT_EQ(built.issue->items.size(), 1u);
        EXPECT_EQ(built.issue->items[0].rows, 50);
        EXPECT_EQ(built.issue->facts.lines_50.bits[0], 0x01);
        // The last row starts 49 * 160 = 7840 bytes into the page and holds the text "50", one
        // character every two bytes.
        const size_t last_row = built.issue->items[0].page.segment * 16u + 49 * 160u;
        EXPECT_EQ(built.issue->images.at(last_row), '5');
        EXPECT_EQ(built.issue->images.at(last_row + 2), '0');
    }
}

TEST_F(IssueFolder, TakesTheMenuFileWithTheManifestsBarsAndLinks)
{
    write("issue.manifest", "title T\nmenu m.ans\na.ans | A | bar 3 3 5\nb.ans | B | bar 3 4 5\n");
    write("a.ans", "a");
    write("b.ans", "b");
    // The bars start at column 3 and are 5 wide, and the labels are written at columns 4 to 6,
    // leaving a blank cell at either end of each bar. The title outside the bars belongs to the
    // file alone, as no heading is drawn over it.
    write("m.ans", "\x1b[0;1;32m\x1b[3;4HAAA\x1b[4;4HBBB\x1b[1;1H\x1b[0;33mA menu of our own");
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.issue) << built.errors.front();
    const std::vector<cellview::MenuItem>& items = built.issue->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].col, 2);
    EXPECT_EQ(unsigned{items[0].row}, 2u); // copies: the table is packed
    EXPECT_EQ(items[0].width, 5);
    EXPECT_EQ(unsigned{items[1].row}, 3u);
    EXPECT_EQ(items[0].up, 0);
    // The links follow from where the manifest puts the bars: one above the other, they are joined
    // by Up and Down, and the ends stay put. With nothing beside them, Left and Right lead back to
    // the entry itself.
    EXPECT_EQ(items[0].down, 1);
    EXPECT_EQ(items[1].up, 0);
    EXPECT_EQ(items[1].down, 1);
    EXPECT_EQ(items[1].left, 1);
    EXPECT_EQ(items[1].right, 1);
    EXPECT_EQ(built.issue->images[0], 'A'); // the menu file's own first cell
}

} // namespace
