// Art of any size, run by the program on the simulated PC: a page wider
// than the screen pans by half cells through the start address and the pel
// panning up to its edges, a tall page scrolls to its last rows as one
// page, and a menu of more entries than one screen holds goes on over
// further screens that the keys reach.
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"
#include "host/keys/key_script.h"
#include "pc/clock.h"
#include "pc/renderer.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"
#include "program/menu.h"
#include "sim/binding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using host::issue::ArtFile;
using host::issue::BuiltIssue;

// Binary text `columns` wide: each cell's character is its column, its
// attribute 1 to 7 by row, so that a cell on the screen says where it
// came from.
ArtFile binary_text(const std::string& name, int columns, int rows)
{
    std::vector<uint8_t> bytes;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            bytes.push_back(static_cast<uint8_t>(column));
            bytes.push_back(static_cast<uint8_t>(1 + row % 7));
        }
    }
    return ArtFile{name, bytes, {}};
}

// An XBin of 80 columns that brings a font of 8 scan lines, so that the
// screen shows 50 rows of it: each glyph a pattern of its code, each cell's
// character its column and row together.
ArtFile xbin_in_8_line_font(const std::string& name, int rows)
{
    constexpr uint8_t HAS_FONT = 0x02;
    constexpr int FONT_LINES = 8;
    std::vector<uint8_t> bytes = {'X',
                                  'B',
                                  'I',
                                  'N',
                                  0x1A,
                                  80,
                                  0,
                                  static_cast<uint8_t>(rows),
                                  static_cast<uint8_t>(rows >> 8),
                                  FONT_LINES,
                                  HAS_FONT};
    for (int glyph = 0; glyph < 256; ++glyph) {
        for (int line = 0; line < FONT_LINES; ++line)
            bytes.push_back(static_cast<uint8_t>(glyph * 5 + line * 29));
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 80; ++column) {
            bytes.push_back(static_cast<uint8_t>(row * 3 + column));
            bytes.push_back(static_cast<uint8_t>(1 + row % 15));
        }
    }
    return ArtFile{name, bytes, {}};
}

ArtFile numbered_rows(const std::string& name, int rows)
{
    std::string text;
    for (int row = 1; row <= rows; ++row)
        text += "row " + std::to_string(row) + "\r\n";
    return ArtFile{name, std::vector<uint8_t>(text.begin(), text.end()), {}};
}

std::string screen_text(const pc::Machine& m, unsigned row, unsigned columns = 80)
{
    std::string text;
    for (unsigned column = 0; column < columns; ++column)
        text += static_cast<char>(m.cell(row, column) & 0xFF);
    return text;
}

struct Placement {
    unsigned line_cells;
    uint16_t start;
    uint8_t pel_panning;
    uint8_t shown_at_top_left; // the character the screen shows first
};

std::vector<Placement> run_keys(const BuiltIssue& issue, const char* keys, uint64_t frames)
{
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(host::parse_key_script(keys).events);
    std::vector<Placement> placements;
    run.on_frame([&](const pc::Machine& m) {
        const pc::ScreenView view = pc::view_screen(m.vga(), m.memory(), m.frame());
        placements.push_back(Placement{m.vga().line_cells(), m.vga().start_address(), m.vga().pel_panning(),
                                       view.cell(0, 0).character});
    });
    run.run(frames);
    return placements;
}

TEST(BigPages, AWidePagePansHalfACellAFrameWhileHeldAndStopsAtEitherEdge)
{
    const BuiltIssue issue = host::issue::build_issue({binary_text("wide.bin", 160, 30)}, "wide");
    ASSERT_TRUE(issue.errors.empty());
    ASSERT_EQ(issue.content.items.at(0).columns, 160);
    // 160 half cells to the right edge; held for 200 frames, then back.
    const std::vector<Placement> shown =
        run_keys(issue, "Enter@2 +Right@10 -Right@210 +Left@220 -Left@420 Esc@440", 480);
    ASSERT_GE(shown.size(), 460u);

    unsigned furthest = 0;
    unsigned before = 0;
    for (uint64_t frame = 5; frame < 430; ++frame) {
        SCOPED_TRACE(frame);
        const Placement& p = shown[frame];
        ASSERT_EQ(p.line_cells, 160u) << "the offset register holds the page's width";
        ASSERT_TRUE(p.pel_panning == 8 || p.pel_panning == 3) << int(p.pel_panning);
        const unsigned half_cells = p.start * 2u + (p.pel_panning == 3 ? 1u : 0u);
        ASSERT_LE(half_cells, 160u) << "never past the right edge";
        ASSERT_LE(half_cells > before ? half_cells - before : before - half_cells, 1u)
            << "half a cell a frame";
        EXPECT_EQ(p.shown_at_top_left, p.start) << "the screen starts at the start address's column";
        furthest = std::max(furthest, half_cells);
        before = half_cells;
    }
    EXPECT_EQ(furthest, 160u);
    const Placement at_edge = shown[200];
    EXPECT_EQ(at_edge.start, 80u) << "the last 80 columns";
    EXPECT_EQ(at_edge.pel_panning, 8);
    // One half cell each frame from the first, without a pause.
    uint64_t first = 10;
    while (first < 30 && shown[first].pel_panning != 3)
        ++first;
    ASSERT_LT(first, 30u) << "Right pans at once";
    for (uint64_t frame = first; frame < first + 160; ++frame)
        ASSERT_EQ(shown[frame].start * 2u + (shown[frame].pel_panning == 3), frame - first + 1) << frame;
    EXPECT_EQ(shown[425].start, 0u) << "back at the left edge";
    const Placement left = shown.back();
    EXPECT_EQ(left.line_cells, 80u) << "the menu's rows are 80 cells again";
    EXPECT_EQ(left.start, 0u);
    EXPECT_EQ(left.pel_panning, 8);
}

// The window and the page keep their picture from frame to frame and draw
// only what the change tracker finds: through a wide page's pan (start
// address and pel panning) and scroll the kept picture is at every frame
// the one drawn anew.
TEST(BigPages, APictureKeptByItsChangesIsTheWholePictureThroughAPanAndAScroll)
{
    const BuiltIssue issue = host::issue::build_issue({binary_text("wide.bin", 160, 60)}, "wide");
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(
        host::parse_key_script("Enter@2 +Right@10 -Right@45 +Down@50 -Down@90 +Left@95 -Left@120 Esc@130")
            .events);
    pc::ScreenView before;
    pc::ScreenView now;
    pc::ScreenChanges changes;
    pc::RgbImage kept;
    pc::RgbImage whole;
    unsigned pans = 0;
    unsigned wrong = 0;
    uint16_t start = 0;
    run.on_frame([&](const pc::Machine& m) {
        pc::view_screen_into(m.vga(), m.memory(), m.frame(), now);
        changes.compare(before, now);
        pc::render_area_into(now, pc::changed_area(changes, now), kept);
        pc::render_screen_into(now, whole);
        if (kept.rgb != whole.rgb) ++wrong;
        if (m.vga().start_address() != start) ++pans;
        start = m.vga().start_address();
        std::swap(before, now);
    });
    run.run(150);
    EXPECT_GT(pans, 10u) << "the page panned by whole cells";
    EXPECT_EQ(wrong, 0u) << "frames whose kept picture is not the picture";
}

TEST(BigPages, APanStepWritesTheStartAddressWhileDisplayingAndThePanningInTheRetraceAfter)
{
    // A VGA takes the start address as a retrace begins and the pel panning
    // as it ends: written in one retrace, the panning would move the
    // picture a frame before the start address does.
    const BuiltIssue issue = host::issue::build_issue({binary_text("wide.bin", 160, 30)}, "wide");
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(
        host::parse_key_script("Enter@2 +Right@10 -Right@60 +Down@70 +Left@71 -Left@90 -Down@90 Esc@100")
            .events);
    run.run(140);
    unsigned start_writes = 0;
    unsigned panning_writes = 0;
    bool panning_index = false;
    for (const pc::TraceEntry& e : run.machine().trace().entries) {
        if (e.kind == pc::TraceKind::PortWrite16 && e.args[0] == 0x3D4 && (e.args[1] & 0xFF) == 0x0C &&
            e.frame > 5 && e.frame < 95) {
            ++start_writes;
            EXPECT_LT(e.line, 400u) << "while the picture is displayed: " << pc::to_string(e);
        }
        if (e.kind == pc::TraceKind::PortWrite && e.args[0] == 0x3C0) {
            if (panning_index && e.frame > 5 && e.frame < 95) {
                ++panning_writes;
                EXPECT_GE(e.line, pc::RETRACE_START_LINE) << "in a retrace: " << pc::to_string(e);
                EXPECT_LT(e.line, pc::RETRACE_END_LINE) << "in a retrace: " << pc::to_string(e);
            }
            panning_index = !panning_index && e.args[1] == 0x33;
        }
    }
    EXPECT_GE(start_writes, 60u) << "a step a frame, Left and Down together too";
    EXPECT_GE(panning_writes, start_writes);
}

TEST(BigPages, LeftAndRightTouchNoRegisterOnAPageOf80Columns)
{
    const BuiltIssue issue = host::issue::build_issue({numbered_rows("tall.asc", 40)}, "narrow");
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(
        host::parse_key_script("Enter@2 +Right@10 -Right@30 +Left@40 -Left@60 Down@70 Esc@90").events);
    run.run(120);
    unsigned row_scan_writes = 0;
    for (const pc::TraceEntry& e : run.machine().trace().entries) {
        if (e.kind != pc::TraceKind::PortWrite16 || e.args[0] != 0x3D4) continue;
        const unsigned index = e.args[1] & 0xFF;
        EXPECT_TRUE(index != 0x0C && index != 0x0D && index != 0x13) << pc::to_string(e);
        row_scan_writes += index == 0x08;
    }
    EXPECT_GT(row_scan_writes, 0u) << "the page scrolled";
}

TEST(BigPages, ATallPageIsOnePageThatScrollsToItsLastRows)
{
    const BuiltIssue issue = host::issue::build_issue({numbered_rows("tall.asc", 1000)}, "tall");
    ASSERT_EQ(issue.content.items.size(), 1u);
    ASSERT_EQ(issue.content.items[0].rows, 1000);
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    // End from the top: 1000 rows of 16 lines less the screen, 8 lines a frame.
    run.add_keys(host::parse_key_script("Enter@2 End@10").events);
    std::vector<std::string> top_rows;
    std::vector<std::string> bottom_rows;
    run.on_frame([&](const pc::Machine& m) {
        top_rows.push_back(screen_text(m, 0, 8));
        bottom_rows.push_back(screen_text(m, 24, 8));
    });
    run.run(2000);
    ASSERT_EQ(top_rows.size(), 2000u);
    EXPECT_EQ(top_rows[5], std::string("row 1\0\0\0", 8));
    EXPECT_EQ(top_rows[1990], std::string("row 976\0", 8));
    EXPECT_EQ(bottom_rows[1990], std::string("row 1000", 8)) << "the last row of text is the screen's last";
    EXPECT_EQ(run.machine().vga().preset_row_scan(), 0);
    // Half way: the rows a 16-bit offset into 64 KiB could not reach.
    EXPECT_EQ(top_rows[1010], std::string("row 501\0", 8));
}

TEST(BigPages, APageOfTenThousandRowsIsReadFromThePageFileAsItScrolls)
{
    const BuiltIssue issue = host::issue::build_issue({numbered_rows("huge.asc", 10000)}, "huge");
    ASSERT_EQ(issue.content.items.at(0).source, cellview::PAGE_IN_FILE);
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    run.show_issue(&issue.content);
    // Down for a while, then End: 10,000 rows of 16 lines less the screen,
    // 8 lines a frame; then Up back over a buffer's worth of rows.
    run.add_keys(host::parse_key_script("Enter@2 +Down@10 -Down@410 End@420 +Up@20500 -Up@21300").events);
    std::vector<std::string> top_rows;
    std::vector<std::string> bottom_rows;
    run.on_frame([&](const pc::Machine& m) {
        top_rows.push_back(screen_text(m, 0, 9));
        bottom_rows.push_back(screen_text(m, 24, 9));
    });
    const host::RunOutcome outcome = run.run(21400);
    ASSERT_EQ(top_rows.size(), 21400u) << outcome.stop_report;
    EXPECT_EQ(top_rows[5], std::string("row 1\0\0\0\0", 9));
    // 400 frames of Down: 3,200 lines, 200 rows, past the first buffer's end.
    EXPECT_EQ(top_rows[415].substr(0, 7), "row 201") << top_rows[415];
    EXPECT_EQ(bottom_rows[20450], "row 10000") << "the last row of text is the screen's last";
    EXPECT_EQ(top_rows[20450].substr(0, 8), "row 9976");
    // 800 frames of Up: 400 rows back, through rows read anew.
    EXPECT_EQ(top_rows[21350].substr(0, 8), "row 9576") << top_rows[21350];
}

// The same issue with its pages moved to the page file.
BuiltIssue in_page_file(const BuiltIssue& issue)
{
    BuiltIssue moved = issue;
    moved.content = host::issue::placed_at_content_segment(
        host::issue::stored_in_page_file(host::issue::counted_from_the_images(issue.content)));
    return moved;
}

struct SeenRun {
    std::vector<pc::ScreenView> frames;
    std::vector<size_t> bytes_read; // by frame, from the page file
};

SeenRun run_seen(const BuiltIssue& issue, const std::string& keys, uint64_t frames)
{
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(host::parse_key_script(keys).events);
    SeenRun seen;
    run.on_frame([&](const pc::Machine& m) {
        seen.frames.push_back(pc::view_screen(m.vga(), m.memory(), m.frame()));
    });
    run.run(frames);
    seen.bytes_read.resize(frames + 1);
    for (const pc::TraceEntry& e : run.machine().trace().entries) {
        if (e.kind == pc::TraceKind::Dos && e.args[0] == 0x3F00 && e.frame < seen.bytes_read.size())
            seen.bytes_read[e.frame] += e.args[2];
    }
    return seen;
}

// A page read from the page file shows, frame for frame, what the same page
// held in memory shows, through steps down and up, panning, and the jumps of
// Home, End and the page keys: the rows a step brings onto the screen are
// read ahead of it a few at a time, so that no frame waits for more than a
// disk sector's worth (a row, where one row is more) and none is lost. Only
// opening the page reads a whole screen.
TEST(BigPages, APageInThePageFileIsReadAFewRowsAFrameAndShowsWhatItShowsFromMemory)
{
    constexpr size_t SECTOR_BYTES = 512;
    const std::string down_and_up = "Enter@2 +Down@10 -Down@410 End@420 +Up@2000 -Up@2400 Home@2410 "
                                    "PgDn@4000 PgDn@4060 PgUp@4120 End@4180 Esc@6200";
    struct Case {
        const char* what;
        BuiltIssue in_memory;
        std::string keys;
        size_t most_bytes_a_frame;
        size_t screen_rows;
    };
    const Case cases[] = {
        {"80 columns", host::issue::build_issue({numbered_rows("tall.asc", 1000)}, "tall"), down_and_up,
         SECTOR_BYTES, 25},
        {"80 columns in a font of 8 lines",
         host::issue::build_issue({xbin_in_8_line_font("tall.xb", 1000)}, "font"), down_and_up, SECTOR_BYTES,
         50},
        {"160 columns, panned while it scrolls",
         host::issue::build_issue({binary_text("wide.bin", 160, 1000)}, "wide"),
         "Enter@2 +Down@10 +Right@30 -Right@300 -Down@410 +Left@500 +Up@520 -Left@700 -Up@900 End@1000 "
         "Home@3000 Esc@5000",
         2 * 160, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.in_memory.content.items.at(0).source, cellview::PAGE_IN_MEMORY);
        const BuiltIssue from_file = in_page_file(c.in_memory);
        ASSERT_EQ(from_file.content.items.at(0).source, cellview::PAGE_IN_FILE);
        const uint64_t frames = 6300;
        const SeenRun memory = run_seen(c.in_memory, c.keys, frames);
        const SeenRun file = run_seen(from_file, c.keys, frames);
        const cellview::MenuItem& page = from_file.content.items.at(0);
        const size_t row_bytes = page.columns * 2u;
        size_t opened = 0;
        while (opened < file.bytes_read.size() && file.bytes_read[opened] == 0)
            ++opened;
        ASSERT_LT(opened, file.bytes_read.size()) << "the page was read";
        EXPECT_EQ(file.bytes_read[opened], c.screen_rows * row_bytes) << "opening reads the first screen";
        size_t total = 0;
        for (size_t frame = opened + 1; frame < file.bytes_read.size(); ++frame) {
            ASSERT_LE(file.bytes_read[frame], c.most_bytes_a_frame) << "frame " << frame;
            total += file.bytes_read[frame];
        }
        EXPECT_GE(total, page.rows * row_bytes) << "every row was read on the way to the end and back";

        ASSERT_EQ(memory.frames.size(), file.frames.size());
        size_t same = 0;
        while (same < file.frames.size() && file.frames[same] == memory.frames[same])
            ++same;
        EXPECT_EQ(same, file.frames.size()) << "the first frame that differs";
    }
}

TEST(BigPages, APageThatCannotBeReadSaysSoAndTheMenuComesBack)
{
    BuiltIssue issue =
        host::issue::build_issue({numbered_rows("huge.asc", 10000), numbered_rows("b.asc", 2)}, "huge");
    ASSERT_EQ(issue.content.items.at(0).source, cellview::PAGE_IN_FILE);
    // The disk taken out: the file ends 210 rows into the page, so that the
    // rows read ahead stop short of it and the screen comes to the end of
    // what was read.
    issue.content.page_file.resize(210 * 160);
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(host::parse_key_script("Enter@5 End@20 Esc@500 Down@520 Enter@540 Esc@560 Esc@580").events);
    std::vector<std::string> middle_rows;
    std::vector<uint16_t> bar_cells;
    run.on_frame([&](const pc::Machine& m) {
        middle_rows.push_back(screen_text(m, 12));
        bar_cells.push_back(m.cell(2, 2));
    });
    const host::RunOutcome outcome = run.run(700);
    EXPECT_TRUE(outcome.program_ended) << "never a hang: " << outcome.stop_report;
    ASSERT_GE(middle_rows.size(), 580u);
    EXPECT_EQ(middle_rows[15].find("could not be read"), std::string::npos)
        << "the page's first rows are there";
    EXPECT_EQ(middle_rows[300].rfind("row ", 0), 0u)
        << "scrolling through the rows read: " << middle_rows[300];
    EXPECT_NE(middle_rows[450].find("This page could not be read from the disk"), std::string::npos)
        << middle_rows[450];
    EXPECT_EQ(bar_cells[510] >> 8, cellview::ATTR_BAR) << "the menu is back, the bar where it was";
    EXPECT_NE(middle_rows[550].find("could not be read"), std::string::npos)
        << "the second page lies past the file's end too: " << middle_rows[550];
}

// Which entry the bar is on, counted over every menu screen: the screen
// from the heading, the entry from where the bar stands on it.
int selected_entry(const pc::Machine& m, const BuiltIssue& issue)
{
    const std::string heading = screen_text(m, 0);
    const size_t page = heading.find("page ");
    const int screen = page == std::string::npos ? 0 : std::stoi(heading.substr(page + 5)) - 1;
    for (size_t i = 0; i < issue.content.items.size(); ++i) {
        const cellview::MenuItem& item = issue.content.items[i];
        if (item.menu != screen) continue;
        bool bar = true;
        for (unsigned c = 0; c < item.width; ++c)
            bar = bar && (m.cell(item.row, item.col + c) >> 8) == cellview::ATTR_BAR;
        if (bar) return static_cast<int>(i);
    }
    return -1;
}

TEST(BigPages, RightFromTheSecondColumnGoesOnToTheNextMenuScreenAndLeftComesBack)
{
    std::vector<ArtFile> files;
    for (int i = 0; i < 100; ++i)
        files.push_back(numbered_rows("f" + std::to_string(100 + i) + ".asc", 1));
    const BuiltIssue issue = host::issue::build_issue(files, "a hundred");
    ASSERT_EQ(issue.content.items.size(), 100u);
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    run.add_keys(
        host::parse_key_script("Down@5 Right@15 Right@25 Right@35 Right@45 Right@55 Left@65 End@75 Home@85")
            .events);
    std::vector<int> selected;
    std::vector<std::string> headings;
    run.on_frame([&](const pc::Machine& m) {
        selected.push_back(selected_entry(m, issue));
        headings.push_back(screen_text(m, 0));
    });
    run.run(95);
    ASSERT_EQ(selected.size(), 95u);
    struct Step {
        uint64_t frame;
        int entry;
        const char* heading;
    };
    const Step steps[] = {
        {3, 0, "page 1 of 3"},   {10, 1, "page 1 of 3"},  {20, 22, "page 1 of 3"}, {30, 43, "page 2 of 3"},
        {40, 64, "page 2 of 3"}, {50, 85, "page 3 of 3"}, {60, 85, "page 3 of 3"}, {70, 64, "page 2 of 3"},
        {80, 99, "page 3 of 3"}, {90, 0, "page 1 of 3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(selected[step.frame], step.entry);
        EXPECT_NE(headings[step.frame].find(step.heading), std::string::npos) << headings[step.frame];
    }
}

// Which page is open, as the status line and the window's title take it:
// a page read from the page file is the entry whose rows the row buffer
// holds, whichever entries share the buffer; a menu screen after the
// first shows no page; entries past the 256th are told apart.
TEST(BigPages, TheOpenEntryIsThePageShownWhereverItsRowsComeFrom)
{
    std::vector<ArtFile> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(numbered_rows("f" + std::to_string(1000 + i) + ".asc", 1));
    const BuiltIssue in_file =
        host::issue::build_issue({numbered_rows("huge.asc", 10000), numbered_rows("b.asc", 30)}, "huge");
    const BuiltIssue wide =
        host::issue::build_issue({binary_text("a.bin", 160, 100), binary_text("b.bin", 160, 100)}, "wide");
    const BuiltIssue three_hundred = host::issue::build_issue(many, "many");
    ASSERT_EQ(in_file.content.items.at(1).source, cellview::PAGE_IN_FILE);
    ASSERT_EQ(wide.content.items.at(0).source, cellview::PAGE_IN_MEMORY);
    ASSERT_EQ(three_hundred.content.items.size(), 300u);
    struct Case {
        const char* what;
        const BuiltIssue& issue;
        const char* keys;
        uint64_t frame;
        std::optional<uint16_t> open;
    };
    const Case cases[] = {
        {"the first page in the page file", in_file, "Enter@5", 60, 0},
        {"the first page scrolled past its first buffer", in_file, "Enter@5 +Down@10 -Down@410", 420, 0},
        {"the second page in the page file", in_file, "Down@5 Enter@15", 60, 1},
        {"the second page, after the first was read", in_file, "Enter@5 Esc@40 Down@60 Enter@70", 120, 1},
        {"the menu back from a page in the page file", in_file, "Enter@5 Esc@40", 80, std::nullopt},
        {"a wide page scrolled past its first 16,000 bytes", wide, "Enter@5 +Down@10 -Down@300", 320, 0},
        {"the second wide page", wide, "Down@5 Enter@15", 60, 1},
        {"the last of 300 entries", three_hundred, "End@5 Enter@15", 60, 299},
        {"the last menu screen back from the last entry", three_hundred, "End@5 Enter@15 Esc@60", 100,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<uint16_t> seen;
        bool sampled = false;
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.show_issue(&c.issue.content);
        run.add_keys(host::parse_key_script(c.keys).events);
        run.on_frame([&](const pc::Machine& m) {
            if (m.frame() != c.frame) return;
            seen = cellview::sim::open_entry();
            sampled = true;
        });
        const host::RunOutcome outcome = run.run(c.frame + 1);
        ASSERT_TRUE(sampled) << outcome.stop_report;
        EXPECT_EQ(seen, c.open);
    }
}

} // namespace
