// Building an issue from art files: entries and labels, parts of tall
// files, the 80x50 and iCE facts, the menu's two columns and links, what is
// left out, and the files that are refused.
#include "art/menu_rules.h"
#include "host/issue/generated_menu.h"
#include "host/issue/issue_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

namespace {

using host::issue::ArtFile;
using host::issue::build_issue;
using host::issue::BuiltIssue;

// The bytes come from the std::string's full length, so a text built with a count, such as 100
// NULs, arrives whole, while a plain literal ends at its first NUL. The label stays empty, and a
// test that needs one sets it afterwards.
ArtFile art(const std::string& name, const std::string& text)
{
    return ArtFile{name, std::vector<uint8_t>(text.begin(), text.end()), {}};
}

// `rows` rows of text, each ending in CR LF.
std::string rows_of(int rows)
{
    std::string text;
    // Rows are numbered from 1, so the last line of an n-row file reads "row n", which lets a test
    // find the end of a page by its text. The CR LF after the last row must not count as another
    // row: rows_of(30) is expected to give a page of 30.
    for (int row = 0; row < rows; ++row)
        text += "row " + std::to_string(row + 1) + "\r\n";
    return text;
}

// Makes the end-of-file byte 1Ah followed by a 128-byte SAUCE record, ready to append to art.
// Title and author must fit their fields of 35 and 20 bytes, since a longer one runs on into the
// next field. Offsets into the returned string are one higher than those used here, because of the
// leading 1Ah.
std::string sauce(const std::string& title, const std::string& author, uint8_t flags = 0,
                  const std::string& font = "")
{
    // Blanks are the padding of the text fields, so a title, author, group or date that is not
    // filled in reads as absent.
    std::string record(128, ' ');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, title.size(), title);
    record.replace(42, author.size(), author);
    record[94] = 1;
    record[95] = 1;
    // The binary fields must be cleared of the blanks first. Setting only byte 96 would leave 20h
    // in the high byte of the width, which would then read as 2050h, or 8272 columns, instead of
    // 80.
    record.replace(96, 10, std::string(10, '\0'));
    record[96] = 80;
    record[105] = static_cast<char>(flags);
    // The font name ends at a zero byte, so its field is zeroed before the name goes in; trailing
    // blanks would otherwise become part of the name.
    record.replace(106, 22, std::string(22, '\0'));
    record.replace(106, font.size(), font);
    return "\x1a" + record;
}

// The text of an entry's bar in the menu image.
std::string bar_text(const BuiltIssue& built, size_t item)
{
    // The entry's row and column count from the top of its own menu screen, and no offset for the
    // screen is added here, so this reads the right cells only for entries on the first one.
    const cellview::MenuItem& entry = built.content.items.at(item);
    std::string text;
    // The bar's first and last cells are its margins and are skipped: a bar 76 wide gives 74
    // characters. Each cell is a character byte and an attribute byte, hence the factor of 2.
    for (int column = entry.col + 1; column < entry.col + entry.width - 1; ++column)
        text += static_cast<char>(built.content.images.at((entry.row * 80u + column) * 2));
    // On a bar that is all blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The first cell of an entry's page, as loaded from CONTENT_SEGMENT.
char first_character(const BuiltIssue& built, size_t item)
{
    // Segments count 16-byte paragraphs and the images are loaded at CONTENT_SEGMENT, so the
    // difference times 16 is the page's place in `images`. This holds only for a page kept in
    // memory, not for one in the page file.
    const cellview::FarPointer page = built.content.items.at(item).page;
    return static_cast<char>(built.content.images.at((page.segment - cellview::CONTENT_SEGMENT) * 16u));
}

// A SAUCE record's group and date written into one that `sauce` made.
std::string with_group_and_date(std::string record, const std::string& group, const std::string& date)
{
    // The 1 steps over the 1Ah that `sauce` puts before the record. Both replacements keep the
    // length, so the record stays 128 bytes as long as the group fits 20 bytes and the date 8.
    record.replace(1 + 62, group.size(), group);
    record.replace(1 + 82, date.size(), date);
    return record;
}

// What an open page's status line or window title says of it: the SAUCE
// title (or the file's name), artist, group and date given, CP437 in
// UTF-8 as a VGA draws it (1Bh an arrow, never an escape a terminal would
// obey), a tall file's parts numbered; nothing without SAUCE.
TEST(IssueBuilder, CaptionsEachEntryWithWhatItsSauceRecordSays)
{
    // The four files cover a full record, one with no artist or group, none at all, and one with
    // no title. Parts that are blank take their separators with them. An eight-digit date gets
    // dashes, while "1994" is too short for that and stays as it is.
    const BuiltIssue built = build_issue(
        {art("a/full.ans", "x" + with_group_and_date(sauce("A title", "Someone"), "Cellview", "20261225")),
         art("a/cp437.ans", "x" + with_group_and_date(sauce("Caf\x82 \x1b[2J", ""), "", "1994")),
         art("a/plain.asc", "no record"), art("a/tall.ans", rows_of(300) + sauce("", "Tall artist"))},
        "heading");
    ASSERT_TRUE(built.errors.empty());
    // A tall file is one page with one caption.
    const std::vector<std::string> expected = {"A title - Someone, Cellview, 2026-12-25",
                                               "Caf\u00e9 \u2190[2J - 1994", "", "tall.ans - Tall artist"};
    EXPECT_EQ(built.captions, expected);
    // Captions are matched to entries by index, so even an entry without SAUCE needs its empty
    // string; dropping it would shift each later caption by one.
    EXPECT_EQ(built.captions.size(), built.content.items.size());
}

TEST(IssueBuilder, MakesOneEntryPerFileLabelledByTitleOrFileName)
{
    const BuiltIssue built = build_issue(
        {art("a/first.ans", "First" + sauce("A title", "Someone")), art("a/second.asc", rows_of(30))},
        "heading");
    ASSERT_TRUE(built.errors.empty());
    ASSERT_EQ(built.content.items.size(), 2u);
    // This is the index of the last entry, not the count: two entries give 1.
    EXPECT_EQ(built.content.facts.last_item, 1);
    EXPECT_FALSE(built.opens_first_page);
    const std::string first = bar_text(built, 0);
    EXPECT_EQ(first.rfind("A title", 0), 0u) << first;
    // The artist is set against the right end of the bar. As bar_text cuts only trailing blanks,
    // the last seven characters must be the name itself.
    EXPECT_EQ(first.substr(first.size() - 7), "Someone");
    EXPECT_EQ(bar_text(built, 1), "second.asc");
    EXPECT_EQ(built.content.items[0].rows, 1);
    EXPECT_EQ(built.content.items[1].rows, 30);
    EXPECT_EQ(first_character(built, 0), 'F');
    EXPECT_EQ(first_character(built, 1), 'r');
    // The menu's 26 rows are followed by pages of 1 and 30 rows at 160 bytes a row: 57 * 160 =
    // 9120 bytes, with no closing row added and no row buffer, since both pages fit in memory.
    EXPECT_EQ(built.content.images.size(), (26u + 1 + 30) * 160);
}

TEST(IssueBuilder, LabelsTellFilesApartByTitleArtistGroupAndPathShortenedInTheMiddle)
{
    const std::string long_name =
        "a_very_long_file_name_that_goes_on_and_on_and_on_and_on_and_on_and_still_on_number_7.ans";
    // The group goes into the record before it is attached to any art, so only the 1Ah is added to
    // the field's offset of 62.
    std::string grouped = sauce("Grouped", "Artist");
    grouped.replace(1 + 62, 5, "Crew1");
    std::vector<ArtFile> files = {art("p/one/FILE_ID.DIZ", "first"), art("p/two/FILE_ID.DIZ", "second"),
                                  art("p/" + long_name, "x"), art("p/g.ans", "g" + grouped),
                                  art("p/t.ans", "t" + sauce(std::string(35, 'T'), std::string(20, 'A')))};
    // Both files would be listed as FILE_ID.DIZ, because the folder is dropped from a name. A
    // label replaces the name on the bar, and here it keeps enough of the path to tell them apart.
    files[0].label = "one/FILE_ID.DIZ";
    files[1].label = "two/FILE_ID.DIZ";
    struct Case {
        size_t item;
        std::string bar;
    };
    // A full-width bar has 74 characters of text. The 88-character name keeps its first 36 and
    // last 35 around three dots, so both its start and its number survive. "Grouped" and
    // "Artist/Crew1" take 7 + 12, leaving 55 blanks between; the longest title and artist a record
    // can hold still fit with 19 to spare.
    const Case cases[] = {
        {0, "one/FILE_ID.DIZ"},
        {1, "two/FILE_ID.DIZ"},
        {2, "a_very_long_file_name_that_goes_on_a...on_and_on_and_still_on_number_7.ans"},
        {3, "Grouped" + std::string(55, ' ') + "Artist/Crew1"},
        {4, std::string(35, 'T') + std::string(19, ' ') + std::string(20, 'A')},
    };
    const BuiltIssue built = build_issue(files, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(bar_text(built, c.item), c.bar);
    }

    // In half a bar, a title long enough to meet the artist is shortened,
    // a blank kept between them, and the group gives way.
    files.resize(22, art("p/more.ans", "m" + grouped));
    // Twenty-two entries are the fewest that make two columns, which halves the bars. The copies
    // fill the places from 5 to 20, and the last entry gets the title that is too long.
    files[21] = art("p/w.ans", "w" + sauce(std::string(30, 'W'), "Someone", 0));
    // The group starts after the art's one byte, the 1Ah and 62 bytes of record. A group of "C" is
    // enough to show that it is dropped when the title and artist already compete for the bar.
    files[21].bytes[1 + 1 + 62] = 'C';
    const BuiltIssue halves = build_issue(files, "");
    EXPECT_EQ(bar_text(halves, 3), "Grouped" + std::string(17, ' ') + "Artist/Crew1");
    // Half a bar has 36 characters of text. "Someone" and the blank before it take 8, leaving 28
    // for the title: 25 of the 30 letters around three dots, split 13 and 12 with the odd one in
    // front.
    EXPECT_EQ(bar_text(halves, 21), std::string(13, 'W') + "..." + std::string(12, 'W') + " Someone");
}

TEST(IssueBuilder, OpensASingleFileAsAPage)
{
    // With a single file there is nothing to choose from, so the issue asks for its page at once;
    // with two entries the flag is expected to be false.
    EXPECT_TRUE(build_issue({art("one.ans", "x")}, "").opens_first_page);
}

TEST(IssueBuilder, ShowsATallFileAsOnePageWithEveryRow)
{
    const BuiltIssue built = build_issue({art("tall.asc", rows_of(600))}, "");
    ASSERT_EQ(built.content.items.size(), 1u);
    EXPECT_EQ(built.content.items[0].columns, 80);
    const cellview::MenuItem& item = built.content.items[0];
    // 600 rows of 160 bytes are 96,000 bytes, more than one 64 KB segment can address, yet the
    // entry still counts them as one page that lies in memory.
    EXPECT_EQ(item.rows, 600);
    EXPECT_EQ(bar_text(built, 0), "tall.asc");
    EXPECT_TRUE(built.warnings.empty()) << built.warnings[0];
    // The page's last row of text lies where the item points, 599 rows on.
    const size_t page = (item.page.segment - cellview::CONTENT_SEGMENT) * 16u;
    const std::string last = "row 600";
    // Characters are two bytes apart, with the attribute between them. The last row starts 599 *
    // 160 = 95,840 bytes into the page, and `at` throws if the image ends before it.
    for (size_t i = 0; i < last.size(); ++i)
        ASSERT_EQ(built.content.images.at(page + 599 * 160u + i * 2), last[i]) << i;
}

TEST(IssueBuilder, KeepsTheSauceFactsOfEachEntry)
{
    // The flag and the font name come from each file's own record, so each fact must land on that
    // entry's index alone. Fifty rows are the most an 80x50 page can hold; the file with 51 falls
    // back to 80x25 and earns a warning instead of a refusal.
    const BuiltIssue built =
        build_issue({art("plain.ans", "p"), art("fifty.ans", rows_of(50) + sauce("", "", 0, "IBM VGA50")),
                     art("too_tall_for_50.ans", rows_of(51) + sauce("", "", 0, "IBM VGA50")),
                     art("ice.ans", "i" + sauce("", "", 0x01))},
                    "");
    ASSERT_EQ(built.content.items.size(), 4u);
    const cellview::ContentFacts& facts = built.content.facts;
    EXPECT_FALSE(facts.lines_50.has(0));
    EXPECT_TRUE(facts.lines_50.has(1));
    EXPECT_FALSE(facts.lines_50.has(2)) << "more than 50 rows scroll in 80x25";
    EXPECT_FALSE(facts.lines_50.has(3));
    EXPECT_TRUE(facts.ice_colours.has(3));
    EXPECT_FALSE(facts.ice_colours.has(0));
    // Other warnings may stand beside this one, so any position will do, but the text must begin
    // with the file's name.
    bool warned = false;
    for (const std::string& warning : built.warnings)
        warned = warned || warning.find("too_tall_for_50.ans: drawn for 80x50") == 0;
    EXPECT_TRUE(warned);
}

TEST(IssueBuilder, PutsMoreThan21EntriesInASecondColumnReachedByLeftAndRight)
{
    std::vector<ArtFile> files;
    for (int i = 0; i < 25; ++i)
        files.push_back(art("f" + std::to_string(100 + i) + ".ans", "x"));
    const BuiltIssue built = build_issue(files, "");
    ASSERT_EQ(built.content.items.size(), 25u);
    const auto& items = built.content.items;
    EXPECT_EQ(items[0].col, items[20].col);
    EXPECT_NE(items[0].col, items[21].col);
    EXPECT_EQ(unsigned{items[21].row}, unsigned{items[0].row}); // copies: the table is packed
    struct Link {
        int item;
        int left, right, up, down;
    };
    // Entries 0 to 20 fill the left column and 21 to 24 the right. Right adds 21 and stops at the
    // last entry: 3 leads to 24, and 10 would lead to 31, so it also goes to 24. Left subtracts
    // 21. A link with nowhere to go names its own entry, so Down from 20 stays there and does not
    // cross to 21.
    const Link links[] = {
        {0, 0, 21, 0, 1},     {3, 3, 24, 2, 4},    {10, 10, 24, 9, 11},
        {20, 20, 24, 19, 20}, {21, 0, 21, 21, 22}, {24, 3, 24, 23, 24},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.item);
        EXPECT_EQ(items[link.item].left, link.left);
        EXPECT_EQ(items[link.item].right, link.right);
        EXPECT_EQ(items[link.item].up, link.up);
        EXPECT_EQ(items[link.item].down, link.down);
    }
}

// A column holds 21 entries: up to 21 files make one column of wide bars
// whose Left and Right stay put, 22 and more make two.
TEST(IssueBuilder, LaysOutUpTo21EntriesAsOneColumnAndMoreAsTwo)
{
    struct Case {
        int count;
        size_t columns;
    };
    // The counts sit on both sides of the step from 21 to 22, with the smallest menu and a full
    // screen of 42 at the ends.
    for (const Case c : {Case{1, 1}, Case{20, 1}, Case{21, 1}, Case{22, 2}, Case{42, 2}}) {
        SCOPED_TRACE(c.count);
        std::vector<ArtFile> files;
        for (int i = 0; i < c.count; ++i)
            files.push_back(art("f" + std::to_string(100 + i) + ".ans", "x"));
        const BuiltIssue built = build_issue(files, "");
        ASSERT_EQ(built.content.items.size(), static_cast<size_t>(c.count));
        // Only the number of different starting columns matters here, so a set collects them and
        // drops the repeats.
        std::set<unsigned> bar_columns;
        for (const cellview::MenuItem& item : built.content.items)
            bar_columns.insert(item.col);
        EXPECT_EQ(bar_columns.size(), c.columns);
        const cellview::MenuItem& first = built.content.items.front();
        if (c.columns == 1) {
            EXPECT_EQ(first.left, 0);
            EXPECT_EQ(first.right, 0);
        } else {
            EXPECT_EQ(first.right, 21);
            // Entry 21 exists whenever there are two columns, as they begin at 22 entries. Its bar
            // may be at most 38 cells wide, half of a full bar's 76.
            EXPECT_LT(built.content.items[21].width, 76u / 2 + 1) << "two columns of half-width bars";
        }
    }
}

TEST(IssueBuilder, DrawsAMenuThatKeepsTheRulesOfTheShippedOne)
{
    // One entry, a full column and a full screen of two columns. The names are 47 characters long:
    // beside the artist they fit a wide bar, but not the 36 characters of a half bar, so the rules
    // are also checked on shortened labels.
    for (int count : {1, 21, 42}) {
        SCOPED_TRACE(count);
        std::vector<ArtFile> files;
        for (int i = 0; i < count; ++i)
            files.push_back(art("a_rather_long_file_name_that_will_not_fit_" + std::to_string(i) + ".ans",
                                "x" + sauce("", "Somebody")));
        const BuiltIssue built = build_issue(files, "heading");
        // The rule check takes cells, while the issue stores character and attribute bytes, so the
        // screen is put together again from the bytes a reader would see.
        cellview::ansi::CellImage image(cellview::MENU_IMAGE_ROWS);
        for (int row = 0; row < image.rows(); ++row) {
            for (int column = 0; column < 80; ++column) {
                const size_t at = (row * 80u + column) * 2;
                image.set(row, column,
                          cellview::ansi::make_cell(built.content.images[at], built.content.images[at + 1]));
            }
        }
        std::vector<cellview::ansi::MenuBar> bars;
        for (const cellview::MenuItem& item : built.content.items)
            bars.push_back({item.col, item.row, item.width});
        EXPECT_TRUE(cellview::ansi::check_menu_image(image, bars).empty());
        // The last row of a menu image is its closing row and has to stay empty: both character
        // and attribute zero in each cell.
        for (int column = 0; column < 80; ++column)
            ASSERT_EQ(image.at(cellview::MENU_IMAGE_ROWS - 1, column), 0);
    }
}

TEST(IssueBuilder, ReachesEveryOneOfAThousandFilesFromTheFirstByTheLinksOnMenuScreensThatKeepTheRules)
{
    std::vector<ArtFile> files;
    for (int i = 0; i < 1000; ++i)
        files.push_back(art("a_name_long_enough_to_fill_its_bar_" + std::to_string(1000 + i) + ".ans", "x"));
    const BuiltIssue built = build_issue(files, "many");
    const auto& items = built.content.items;
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(built.files_left_out, 0u);
    // 24 screens of 42 entries, the last of 34.
    EXPECT_EQ(items[41].menu, 0);
    EXPECT_EQ(items[42].menu, 1);
    EXPECT_EQ(items[999].menu, 23);
    // Walks the link graph from entry 0 with a stack. An entry is pushed only when first seen, so
    // the walk ends even though many links point back or to their own entry.
    std::vector<bool> reached(items.size(), false);
    std::vector<uint16_t> waiting = {0};
    reached[0] = true;
    while (!waiting.empty()) {
        const cellview::MenuItem& item = items[waiting.back()];
        waiting.pop_back();
        for (uint16_t next : {item.left, item.right, item.up, item.down}) {
            // A link past the table would index outside `reached`, so the test stops here before
            // using it.
            ASSERT_LT(next, items.size());
            if (!reached[next]) waiting.push_back(next);
            // The mark is set after the test above; set before it, nothing would be pushed and the
            // walk would end at the first entry's neighbours.
            reached[next] = true;
        }
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 1000);

    for (int screen : {0, 1, 23}) {
        SCOPED_TRACE(screen);
        cellview::ansi::CellImage image(cellview::MENU_IMAGE_ROWS);
        // Menu screens lie one after another at the start of the images, 26 * 160 = 4160 bytes
        // each, so the last one, screen 23, starts at byte 95,680.
        const size_t first = static_cast<size_t>(screen) * cellview::MENU_IMAGE_ROWS * 160;
        for (int row = 0; row < image.rows(); ++row) {
            for (int column = 0; column < 80; ++column) {
                const size_t at = first + (row * 80u + column) * 2;
                image.set(row, column,
                          cellview::ansi::make_cell(built.content.images[at], built.content.images[at + 1]));
            }
        }
        std::string heading;
        for (int column = 0; column < 80; ++column)
            heading += static_cast<char>(cellview::ansi::character_of(image.at(0, column)));
        EXPECT_NE(heading.find("page " + std::to_string(screen + 1) + " of 24"), std::string::npos)
            << heading;
        std::vector<cellview::ansi::MenuBar> bars;
        for (const cellview::MenuItem& item : items) {
            // Bars are placed relative to their own screen, so entries of other screens would seem
            // to lie on top of these. The first 23 screens take 23 * 42 = 966 entries, which
            // leaves 34 for the last.
            if (item.menu == screen) bars.push_back({item.col, item.row, item.width});
        }
        EXPECT_EQ(bars.size(), screen == 23 ? 34u : 42u);
        const auto faults = cellview::ansi::check_menu_image(image, bars);
        EXPECT_TRUE(faults.empty()) << faults.front().message;
    }
}

// The item table holds 1,024 entries: the files listed after the first
// 1,024 are counted and never read, whether or not all of those are art.
TEST(IssueBuilder, ListsTheFirstFilesThatFitAndCountsTheRest)
{
    // A file that is not art uses up its place among the first 1,024 and no later file moves up:
    // with three such files the menu has 1021 entries, and still 6 are left out.
    struct Case {
        const char* what;
        int files;
        int not_art; // among the first files
        size_t entries;
        const char* says;
    };
    const Case cases[] = {
        {"all art", 1030, 0, 1024,
         "6 files left out: a menu holds at most 1024 entries, taken from the first 1024 of the 1030 files "
         "listed"},
        {"three of the first not art", 1030, 3, 1021,
         "6 files left out: a menu holds at most 1024 entries, taken from the first 1024 of the 1030 files "
         "listed"},
        {"one more than the table holds", 1025, 0, 1024,
         "1 file left out: a menu holds at most 1024 entries, taken from the first 1024 of the 1025 files "
         "listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ArtFile> many;
        // Forty control bytes make a file that is refused by its contents, after it has been read,
        // and so is reported in not_opened and not in files_left_out.
        for (int i = 0; i < c.files; ++i)
            many.push_back(
                art("f" + std::to_string(i) + ".ans", i < c.not_art ? std::string(40, '\x01') : "x"));
        const BuiltIssue by_menu = build_issue(many, "");
        EXPECT_EQ(by_menu.content.items.size(), c.entries);
        EXPECT_EQ(by_menu.files_left_out, static_cast<size_t>(c.files) - 1024);
        EXPECT_EQ(by_menu.not_opened.size(), static_cast<size_t>(c.not_art));
        ASSERT_FALSE(by_menu.warnings.empty());
        EXPECT_EQ(by_menu.warnings.back(), c.says);
    }

    // Pages beyond memory go to the page file, every one of them whole:
    // 255-row pages take 40,800 bytes each, 20 of them more than memory.
    std::vector<ArtFile> tall;
    for (int i = 0; i < 20; ++i)
        tall.push_back(art("t" + std::to_string(i) + ".asc", rows_of(255)));
    const BuiltIssue by_memory = build_issue(tall, "");
    ASSERT_EQ(by_memory.content.items.size(), 20u);
    EXPECT_EQ(by_memory.files_left_out, 0u);
    EXPECT_LE(by_memory.content.images.size(), cellview::sim::CONTENT_CAPACITY_BYTES);
    EXPECT_EQ(by_memory.content.page_file.size(), 20 * 40800u);
    // Once the pages do not fit together, all of them go to the page file, including those that
    // would have fitted alone. They lie there in entry order without gaps, so entry 19 starts at
    // 19 * 40,800 = 775,200.
    for (const cellview::MenuItem& item : by_memory.content.items) {
        EXPECT_EQ(item.source, cellview::PAGE_IN_FILE);
        EXPECT_EQ(item.rows, 255);
    }
    EXPECT_EQ(by_memory.content.items[19].file_offset, 19 * 40800u);
}

// Each file the item table holds is read once, however many threads read
// them, and the files past those are counted, never read; pages past
// memory go to the page file, read like any other.
TEST(IssueBuilder, ReadsOnlyTheFilesItShows)
{
    struct Case {
        const char* what;
        int files;
        std::string text;
        size_t read;
    };
    const Case cases[] = {
        {"a full item table", 1030, "x", 1024},
        {"more than memory", 30, rows_of(255), 30},
        {"a few", 3, "x", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (int i = 0; i < c.files; ++i)
            names.push_back("f" + std::to_string(i) + ".ans");
        // The reader may be called from several threads at once, and push_back on a shared vector
        // without the lock would be a data race.
        std::mutex asking;
        std::vector<size_t> asked;
        const host::issue::ReadArtFile read = [&](size_t index) {
            const std::lock_guard<std::mutex> lock(asking);
            asked.push_back(index);
            return host::issue::FileBytes{std::vector<uint8_t>(c.text.begin(), c.text.end()), {}};
        };
        const BuiltIssue built = build_issue(names, read, "");
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        // Threads ask in no fixed order. After sorting, the right count together with asked[i] ==
        // i shows that no index was read twice, skipped or taken from past the limit.
        std::sort(asked.begin(), asked.end());
        ASSERT_EQ(asked.size(), c.read);
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], i);
        EXPECT_EQ(built.files_shown, c.read);
        EXPECT_EQ(built.files_left_out, static_cast<size_t>(c.files) - c.read);
    }
}

// What a reader refuses is said as it says it, and the rest is shown; with
// nothing else to show, it is the error.
TEST(IssueBuilder, SaysTheReadersRefusalAndShowsTheRest)
{
    // A reader answers either with bytes or with no value and a message; the message already names
    // the file and is passed on word for word.
    const host::issue::ReadArtFile read = [](size_t index) {
        if (index == 1) return host::issue::FileBytes{std::nullopt, "b.ans: is a FIFO, not a regular file"};
        return host::issue::FileBytes{std::vector<uint8_t>{'x'}, {}};
    };
    const BuiltIssue built = build_issue({"a.ans", "b.ans", "c.ans"}, read, "");
    EXPECT_TRUE(built.errors.empty());
    ASSERT_EQ(built.not_opened.size(), 1u);
    EXPECT_EQ(built.not_opened[0], "b.ans: is a FIFO, not a regular file");
    EXPECT_EQ(built.content.items.size(), 2u);

    // The same refusal moves from not_opened to errors when no entry remains, which is how a
    // caller tells a shorter issue from none.
    const BuiltIssue alone = build_issue(
        {"b.ans"},
        [](size_t) {
            return host::issue::FileBytes{std::nullopt, "b.ans: is a FIFO, not a regular file"};
        },
        "");
    ASSERT_EQ(alone.errors.size(), 1u);
    EXPECT_EQ(alone.errors[0], "b.ans: is a FIFO, not a regular file");
    EXPECT_TRUE(alone.content.items.empty());
}

TEST(IssueBuilder, KeepsEveryRowOfASingleFileTooTallForMemoryInThePageFile)
{
    const BuiltIssue built = build_issue({art("huge.asc", rows_of(10000))}, "");
    ASSERT_TRUE(built.errors.empty());
    ASSERT_EQ(built.content.items.size(), 1u);
    const cellview::MenuItem& item = built.content.items[0];
    EXPECT_EQ(item.rows, 10000);
    EXPECT_EQ(item.source, cellview::PAGE_IN_FILE);
    EXPECT_EQ(bar_text(built, 0), "huge.asc");
    EXPECT_TRUE(built.warnings.empty()) << built.warnings.front();
    // The menu and the row buffer stay in memory.
    EXPECT_EQ(built.content.facts.row_buffer_bytes, cellview::ROW_BUFFER_BYTES);
    // Of the 1,600,000 bytes of art none is in the images: they hold the 4160 bytes of menu and
    // the buffer through which rows are shown.
    EXPECT_EQ(built.content.images.size(), 26 * 160u + cellview::ROW_BUFFER_BYTES);
    const std::string last = "row 10000";
    for (size_t i = 0; i < last.size(); ++i)
        ASSERT_EQ(built.content.page_file.at(9999 * 160u + i * 2), last[i]) << i;
}

TEST(IssueBuilder, LeavesOutFilesThatAreNotArtAndSaysWhyOneLineEach)
{
    // The ELF literal is split because "E" is a hexadecimal digit and would be read as part of
    // \x7f. The last argument carries refusals the caller already has; they come first in
    // not_opened and count in the heading's "3 left out". A file of 100 NULs still counts as art.
    const BuiltIssue built =
        build_issue({art("good.ans", "x"), art("empty.ans", ""),
                     art("program.ans", "\x7f"
                                        "ELF\x02\x01\x01"),
                     art("blanks.ans", std::string(100, '\0'))},
                    "cellview  5 files", {"gone.ans: cannot be read: Permission denied"});
    EXPECT_TRUE(built.errors.empty());
    ASSERT_EQ(built.not_opened.size(), 3u);
    EXPECT_EQ(built.not_opened[0], "gone.ans: cannot be read: Permission denied");
    EXPECT_EQ(built.not_opened[1], "empty.ans: is empty");
    EXPECT_EQ(built.not_opened[2], "program.ans: is an executable (ELF)");
    ASSERT_EQ(built.content.items.size(), 2u);
    // Refused files leave no gaps in the table: blanks.ans was the fourth file given and is entry
    // 1.
    EXPECT_EQ(bar_text(built, 1), "blanks.ans");
    EXPECT_FALSE(built.opens_first_page);
    std::string heading;
    for (int column = 1; column < 40; ++column)
        heading += static_cast<char>(built.content.images.at(column * 2u));
    EXPECT_EQ(heading.substr(0, heading.find_last_not_of(' ') + 1), "cellview  5 files, 3 left out");
}

TEST(IssueBuilder, RefusesOnlyWhenNoFileIsArt)
{
    const BuiltIssue built = build_issue({art("empty.ans", ""), art("picture.ans", "\x89PNG\r\n\x1a\n")}, "",
                                         {"gone.ans: no such file"});
    ASSERT_EQ(built.errors.size(), 3u);
    EXPECT_EQ(built.errors[0], "gone.ans: no such file");
    EXPECT_EQ(built.errors[1], "empty.ans: is empty");
    EXPECT_EQ(built.errors[2], "picture.ans: is a PNG image");
    // An empty list yields an error of its own, so a caller that looks only at errors still learns
    // that there is no issue.
    EXPECT_EQ(build_issue(std::vector<ArtFile>{}, "").errors,
              std::vector<std::string>{"no art files to show"});
    // When the build fails, the reasons stand in errors alone and are not repeated in not_opened.
    EXPECT_TRUE(built.not_opened.empty());
    EXPECT_TRUE(built.content.items.empty());
}

TEST(IssueBuilder, TakesAFileOfMostlyControlBytesWithNoSignatureForSomethingElse)
{
    // Control bytes other than NUL are what count against the last file: 100 bytes of 01h are
    // refused, although 100 NULs pass as blanks.
    const BuiltIssue built = build_issue(
        {art("good.ans", "x"), art("empty.ans", ""), art("program.ans", std::string(100, '\x01'))}, "");
    EXPECT_TRUE(built.errors.empty());
    ASSERT_EQ(built.not_opened.size(), 2u);
    EXPECT_EQ(built.not_opened[0], "empty.ans: is empty");
    EXPECT_EQ(built.not_opened[1].rfind("program.ans: is not text art", 0), 0u) << built.not_opened[1];
    EXPECT_EQ(built.content.items.size(), 1u);
}

TEST(IssueBuilder, KeepsTheLeftOutCountOnTheHeadingRowHoweverLongTheHeading)
{
    const BuiltIssue built = build_issue({art("good.ans", "x"), art("empty.ans", "")}, std::string(120, 'h'));
    std::string heading;
    for (int column = 1; column < 79; ++column)
        heading += static_cast<char>(built.content.images.at(column * 2u));
    // The count takes the last 12 of the 78 cells between the margins, so at most 66 of the 120
    // letters remain: the heading is cut, never the count.
    EXPECT_EQ(heading.substr(heading.size() - 12), ", 1 left out");
}

TEST(IssueBuilder, NamesEachWarningByFileRowAndColumn)
{
    const BuiltIssue built = build_issue({art("odd.ans", "ab\r\ncd\x1b[5z")}, "");
    ASSERT_EQ(built.warnings.size(), 1u);
    // Rows and columns count from 1 and name where the sequence begins: after "cd" on the second
    // row, the ESC stands at column 3.
    EXPECT_EQ(built.warnings[0].rfind("odd.ans:2:3: unsupported escape sequence ESC[5z", 0), 0u)
        << built.warnings[0];
}

} // namespace
