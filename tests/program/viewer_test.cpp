// The page viewer: opening, still and scrolling pages, leaving, and the way
// back to the menu, checked frame by frame from the trace.
#include "sim_support.h"

#include "pc/screen_view.h"
#include "sim/binding.h"

#include <optional>
#include <string>

namespace {

constexpr uint8_t EDITORIAL = 0;  // 49 rows
constexpr uint8_t RESULTS = 1;    // 26 rows
constexpr uint8_t TUTORIAL = 2;   // 180 rows
constexpr uint8_t ART_ENTRY = 4;  // 24 rows
constexpr uint8_t TALL_TEXT = 12; // 19 rows, 80x50

struct Viewed {
    std::vector<test::FrameRecord> frames;
    pc::Trace trace;
    host::RunOutcome outcome;
    std::vector<std::pair<uint64_t, uint8_t>> row_scan; // frame, value
    std::vector<test::PageCopy> copies;
    uint64_t page_shown = 0; // frame of the page's first full copy
};

// The keys that move the bar to `item` and open it with Enter, at frame 20
// for the first two entries and at frame 120 for the others.
std::string opening_keys(uint8_t item)
{
    std::string script = "Enter@20 ";
    if (item == 1) script = "Down@2 Enter@20 ";
    if (item > 1) {
        script = "End@2 ";
        for (int i = 0; i < cellview::LAST_ITEM - item; ++i)
            script += "Up@" + std::to_string(10 + 10 * i) + " ";
        script += "Enter@120 ";
    }
    return script;
}

// Opens `item` (see opening_keys), then plays `keys`.
Viewed view(uint8_t item, const std::string& keys, uint64_t frames = 600)
{
    host::HeadlessRun run;
    run.add_keys(test::script((opening_keys(item) + keys).c_str()));
    Viewed viewed;
    run.on_frame(test::record_frames(viewed.frames));
    viewed.outcome = run.run(frames);
    viewed.trace = run.machine().trace();
    viewed.row_scan = test::row_scan_writes(viewed.trace);
    viewed.copies = test::page_copies(viewed.trace, item);
    for (const auto& copy : viewed.copies) {
        if (copy.first_row == 0 && copy.rows > 0) {
            viewed.page_shown = copy.frame;
            break;
        }
    }
    return viewed;
}

std::vector<uint8_t> scan_values(const Viewed& v)
{
    std::vector<uint8_t> values;
    for (const auto& write : v.row_scan)
        values.push_back(write.second);
    return values;
}

std::vector<long> copied_rows(const Viewed& v)
{
    std::vector<long> rows;
    for (const auto& copy : v.copies) {
        if (copy.first_row >= 0) rows.push_back(copy.first_row);
    }
    return rows;
}

// The page heights as shipped. The pages lie back to back after the
// 26-row menu image, so these also say where each one starts.
constexpr unsigned SHIPPED_PAGE_ROWS[] = {49, 26, 180, 46, 24, 24, 24, 24, 24, 24, 20, 23, 19, 24};

// Copies into text memory from the page of `item` as the shipped heights
// place it: the top page row of each.
std::vector<long> rows_copied_from_shipped_page(const pc::Trace& trace, uint8_t item, unsigned& first_rows)
{
    unsigned rows_before = 26;
    for (uint8_t i = 0; i < item; ++i)
        rows_before += SHIPPED_PAGE_ROWS[i];
    const uint32_t start = rows_before * 160u;
    const uint32_t end = start + SHIPPED_PAGE_ROWS[item] * 160u;
    std::vector<long> rows;
    for (const auto& e : trace.entries) {
        if (e.kind != pc::TraceKind::CopyWords || e.args[0] != 0xB800) continue;
        const uint32_t from = (e.args[2] - cellview::CONTENT_SEGMENT) * 16u + e.args[3];
        if (from < start || from >= end) continue;
        if (rows.empty()) first_rows = e.args[4] / 80u;
        rows.push_back(static_cast<long>((from - start) / 160));
    }
    return rows;
}

TEST(Viewer, EveryEntryOpensItsOwnPageAtItsSize)
{
    for (uint8_t item = 0; item < cellview::ITEM_COUNT; ++item) {
        SCOPED_TRACE(int(item));
        const unsigned rows = SHIPPED_PAGE_ROWS[item];
        const Viewed v = view(item, "End@140 Esc@500", 600);
        unsigned first_rows = 0;
        const std::vector<long> copied = rows_copied_from_shipped_page(v.trace, item, first_rows);
        ASSERT_FALSE(copied.empty()) << "nothing copied from the page";
        EXPECT_EQ(copied.front(), 0);
        EXPECT_EQ(first_rows, std::min(rows, 25u));
        // End scrolls a tall page until its last row is the screen's last.
        EXPECT_EQ(copied.back(), rows > 25 ? static_cast<long>(rows - 25) : 0);
        EXPECT_EQ(v.row_scan.size(), rows > 25 ? (rows - 25) * 2 + 1 : 0u);
    }
}

TEST(Viewer, ATwentySixRowPageScrollsByExactlyTwoSteps)
{
    const Viewed v = view(RESULTS, "+Down@40 -Down@60 Esc@80");
    // Offsets 8 and 16 = max_offset: row scan 8, then row 1 on top at scan 0;
    // then the scan is set back to 0 as the page is left.
    EXPECT_EQ(scan_values(v), (std::vector<uint8_t>{8, 0, 0}));
    EXPECT_EQ(copied_rows(v), (std::vector<long>{0, 1}));
    ASSERT_EQ(v.row_scan.size(), 3u);
    EXPECT_EQ(v.row_scan[0].first, 40u);
    EXPECT_EQ(v.row_scan[1].first, 41u);
}

TEST(Viewer, AHeldArrowScrollsEightScanLinesAFrame)
{
    const Viewed v = view(EDITORIAL, "+Down@40 -Down@60 +Up@70 -Up@74 Esc@90");
    std::vector<uint8_t> expected_scan;
    std::vector<long> expected_rows{0};
    for (int step = 1; step <= 20; ++step) {
        expected_scan.push_back(step % 2 ? 8 : 0);
        if (step % 2 == 0) expected_rows.push_back(step / 2);
    }
    // Up from offset 160 (row 10): 152 shows row 9 at scan 8, 144 row 9 at 0...
    for (int offset = 152; offset >= 160 - 8 * 4; offset -= 8) {
        expected_scan.push_back(offset % 16);
        if (offset % 16 == 8) expected_rows.push_back(offset / 16);
    }
    expected_scan.push_back(0);
    EXPECT_EQ(scan_values(v), expected_scan);
    EXPECT_EQ(copied_rows(v), expected_rows);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(v.row_scan[i].first, 40 + i);
}

// Each step writes the registers as soon as a retrace is in progress, and
// any copy follows in the same retrace. Down held for the ten frames from
// 40 makes a step a frame, and every other step brings in a new row.
TEST(Viewer, StepsWriteTheRegistersAndCopyInsideTheRetrace)
{
    const Viewed v = view(EDITORIAL, "+Down@40 -Down@50 Esc@70");
    size_t register_writes = 0;
    size_t copies = 0;
    for (const auto& e : v.trace.entries) {
        if (e.frame < 40 || e.frame >= 50) continue;
        if (e.kind == pc::TraceKind::PortWrite16) ++register_writes;
        if (e.kind == pc::TraceKind::CopyWords) ++copies;
        if (e.kind == pc::TraceKind::PortWrite16 || e.kind == pc::TraceKind::CopyWords) {
            EXPECT_EQ(e.line, pc::RETRACE_START_LINE) << pc::to_string(e);
        }
    }
    EXPECT_EQ(register_writes, 10u);
    EXPECT_EQ(copies, 5u);
}

struct Jump {
    const char* name;
    uint8_t item;
    std::string keys;
    size_t steps;      // scroll register writes before the one that leaves
    uint8_t last_scan; // value of the last of them
    long last_row;     // top row of the last copy
};

TEST(Viewer, JumpsStepOnceAFrameAndAreClippedAtTheEnds)
{
    const Jump jumps[] = {
        {"Page Down, a full screen", TUTORIAL, "PgDn@140 Esc@260", 50, 0, 25},
        {"Page Down twice, after the delay", TUTORIAL, "PgDn@140 PgDn@200 Esc@320", 100, 0, 50},
        {"Page Down clipped at the end of a short page", EDITORIAL, "PgDn@40 Esc@150", 48, 0, 24},
        {"End, then Home from the other end", EDITORIAL, "End@40 Home@100 Esc@200", 96, 0, 0},
        {"Page Up back to the top", TUTORIAL, "PgDn@140 PgUp@200 Esc@320", 100, 0, 0},
        {"Page Up clipped at the top", TUTORIAL, "+Down@140 -Down@146 PgUp@150 Esc@220", 6 + 6, 0, 0},
        {"Down with Page Up: one step down, then the jump", TUTORIAL,
         "PgDn@140 +Down@200 +PgUp@200 -Down@202 -PgUp@202 Esc@320", 50 + 1 + 50, 8, 0},
        {"Up and Down together do nothing", EDITORIAL, "+Down@40 +Up@40 -Down@60 -Up@60 Esc@80", 0, 0, 0},
        // A two-frame tap of an arrow makes two steps at once: no delay was set.
        {"keys at the top touch nothing", EDITORIAL, "Up@40 PgUp@42 Home@44 Down@46 Esc@80", 2, 0, 1},
        {"keys at the bottom touch nothing", RESULTS, "End@40 Down@60 PgDn@62 End@64 Up@66 Esc@90", 4, 0, 0},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        const Viewed v = view(jump.item, jump.keys);
        ASSERT_TRUE(!v.row_scan.empty());
        const size_t steps = v.row_scan.size() - 1;
        EXPECT_EQ(steps, jump.steps);
        if (steps == 0) continue;
        EXPECT_EQ(v.row_scan[steps - 1].second, jump.last_scan);
        EXPECT_EQ(copied_rows(v).back(), jump.last_row);
        for (size_t i = 1; i < steps; ++i)
            EXPECT_GT(v.row_scan[i].first, v.row_scan[i - 1].first) << "step " << i;
    }
}

TEST(Viewer, EndOnTheLongestPageTakes310StepsAndSeesNoLeaveKeyMeanwhile)
{
    const Viewed v = view(TUTORIAL, "End@140 Esc@200 Enter@300 Esc@480", 700);
    ASSERT_EQ(v.row_scan.size(), 311u);
    EXPECT_EQ(v.row_scan[0].first, 140u);
    EXPECT_EQ(v.row_scan[309].first, 449u);
    EXPECT_EQ(copied_rows(v).back(), 155) << "the last 25 rows of 180";
    // The first leave key seen is the Esc at 480: the page is shown until then.
    for (const auto& frame : v.frames) {
        if (frame.frame > 150 && frame.frame < 480) {
            ASSERT_FALSE(frame.menu) << frame.frame;
        }
    }
    EXPECT_TRUE(v.frames.back().menu);
}

TEST(Viewer, ARepeatDelayFromTheMenuIsCountedDownFirst)
{
    // Down and Enter together: the bar moves (delay 7), then Enter opens the
    // new entry; Down is still held on the page.
    const Viewed delayed = view(RESULTS, "+Down@40", 120);
    host::HeadlessRun run;
    run.add_keys(test::script("+Down@10 +Enter@10 -Enter@12 -Down@60 Esc@80"));
    run.run(120);
    const auto scans = test::row_scan_writes(run.machine().trace());
    const auto copies = test::page_copies(run.machine().trace(), RESULTS);
    ASSERT_FALSE(scans.empty());
    ASSERT_FALSE(copies.empty());
    const auto page =
        std::find_if(copies.begin(), copies.end(), [](const test::PageCopy& c) { return c.first_row == 0; });
    ASSERT_NE(page, copies.end());
    const uint64_t shown = page->frame;
    EXPECT_EQ(scans.front().first, shown + 8) << "seven passes count down, the eighth scrolls";
    // Without a delay the first pass scrolls.
    ASSERT_FALSE(delayed.row_scan.empty());
    EXPECT_EQ(delayed.row_scan.front().first, 40u);
}

TEST(Viewer, LeavingNeedsTheKeyHeldAndThenReleasedAndEscDoesNotQuit)
{
    const Viewed v = view(ART_ENTRY, "+Esc@200 -Esc@250", 400);
    EXPECT_FALSE(v.outcome.program_ended) << "Esc on a page ended the program";
    for (const auto& frame : v.frames) {
        if (frame.frame > 130 && frame.frame <= 250) {
            ASSERT_FALSE(frame.menu) << "left before Esc was released, frame " << frame.frame;
        }
        if (frame.frame > 260) {
            ASSERT_TRUE(frame.menu) << frame.frame;
            ASSERT_EQ(frame.selected, ART_ENTRY);
        }
    }
}

TEST(Viewer, EnterHeldAcrossTheReturnCannotReopenThePage)
{
    const Viewed v = view(EDITORIAL, "+Enter@100 -Enter@180", 300);
    const auto reopen = std::count_if(v.copies.begin(), v.copies.end(),
                                      [](const test::PageCopy& copy) { return copy.first_row == 0; });
    EXPECT_EQ(reopen, 1);
    EXPECT_TRUE(v.frames.back().menu);
}

TEST(Viewer, EveryScrolledPageLeavesTheScrollRegistersNeutral)
{
    for (uint8_t item : {EDITORIAL, RESULTS, TUTORIAL}) {
        SCOPED_TRACE(int(item));
        const Viewed v = view(item, "+Down@140 -Down@145 Esc@160", 260);
        const test::FrameRecord& last = v.frames.back();
        EXPECT_TRUE(last.menu);
        EXPECT_EQ(last.preset_row_scan, 0);
        EXPECT_EQ(last.pel_panning, 8) << "9-dot text unshifted";
    }
}

TEST(Viewer, TheTallEntryIsShownStillAtTheTopOfA50RowScreen)
{
    // Started from a screen whose colour under the cursor is not the
    // BIOS's own 07h, so that only a clear of all 50 rows leaves them so.
    pc::MachineConfig config;
    config.cursor_attribute = 0x9E; // cleared as 1Eh: the blink bit goes
    host::HeadlessRun run(config);
    run.add_keys(test::script("End@10 Up@20 Enter@30 Esc@100"));
    std::vector<test::FrameRecord> frames;
    bool checked = false;
    run.on_frame([&](const pc::Machine& m) {
        test::record_frames(frames)(m);
        if (m.frame() != 60) return;
        checked = true;
        EXPECT_EQ(m.vga().text_rows(), 50u);
        const uint8_t* page = test::image_bytes(cellview::menu_items[TALL_TEXT].page);
        for (unsigned row = 0; row < 50; ++row) {
            for (unsigned col = 0; col < 80; ++col) {
                const uint16_t expected = row < 19
                                              ? static_cast<uint16_t>(page[(row * 80 + col) * 2] |
                                                                      page[(row * 80 + col) * 2 + 1] << 8)
                                              : 0x1E20;
                ASSERT_EQ(m.cell(row, col), expected) << row << "," << col;
            }
        }
    });
    run.run(300);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(test::row_scan_writes(run.machine().trace()).empty()) << "a still page never scrolls";

    // Back on the menu the mode set has put colour 5 to magenta, until the
    // pulse next writes it.
    auto back = std::find_if(frames.begin(), frames.end(),
                             [](const test::FrameRecord& f) { return f.frame > 100 && f.menu; });
    ASSERT_NE(back, frames.end());
    EXPECT_EQ(back->rows, 25u);
    EXPECT_EQ(back->selected, TALL_TEXT);
    EXPECT_EQ(back->colour5, (pc::Rgb{42, 0, 42}));
    EXPECT_EQ(frames.back().colour5.red, 0) << "the pulse has taken over again";
}

// Opening a page writes the standard magenta into DAC register 5 right at
// the start of a retrace, for a still page and a scrolling one alike.
TEST(Viewer, OpeningAPageWritesMagentaAtTheRetraceStart)
{
    for (uint8_t item : {EDITORIAL, ART_ENTRY}) {
        SCOPED_TRACE(int(item));
        const Viewed v = view(item, "Esc@200", 260);
        const auto& entries = v.trace.entries;
        bool found = false;
        for (size_t i = 0; i + 3 < entries.size() && !found; ++i) {
            const auto& e = entries[i];
            if (e.kind != pc::TraceKind::PortWrite || e.args[0] != 0x3C8 || e.args[1] != 5) continue;
            if (entries[i + 1].args[1] != 42 || entries[i + 2].args[1] != 0 || entries[i + 3].args[1] != 42)
                continue;
            found = true;
            EXPECT_EQ(e.line, pc::RETRACE_START_LINE) << pc::to_string(e);
            EXPECT_LT(e.frame, v.page_shown + 1) << "written before the page is drawn";
        }
        EXPECT_TRUE(found) << "no magenta written";
    }
}

// A still page watches Enter and Esc without pacing, so a tap that starts
// and ends between two retraces still leaves it.
TEST(Viewer, AStillPageSeesATapBetweenTwoRetraces)
{
    host::HeadlessRun run;
    run.add_keys(test::script("Down@2 Down@10 Down@20 Down@30 Enter@40"));
    run.machine().schedule_key(pc::line_start(100, 100), 0x01);
    run.machine().schedule_key(pc::line_start(100, 300), 0x81);
    std::vector<test::FrameRecord> frames;
    run.on_frame(test::record_frames(frames));
    run.run(120);
    const auto on_page =
        std::find_if(frames.begin(), frames.end(), [](const test::FrameRecord& f) { return f.frame == 90; });
    ASSERT_NE(on_page, frames.end());
    EXPECT_FALSE(on_page->menu) << "the page was not shown";
    EXPECT_TRUE(frames.back().menu) << "the tap was not seen";
    EXPECT_EQ(frames.back().selected, ART_ENTRY);
}

// A jump sets the repeat delay: a held Page Down jumps again only after 7
// frames that only count it down.
TEST(Viewer, AHeldPageDownJumpsAgainAfterSevenIdleFrames)
{
    const Viewed v = view(TUTORIAL, "+PgDn@140 -PgDn@260 Esc@300", 400);
    ASSERT_GT(v.row_scan.size(), 60u);
    EXPECT_EQ(v.row_scan[49].first, 189u) << "the first jump: 50 steps, one a frame";
    EXPECT_EQ(v.row_scan[50].first, 189u + 8) << "then 7 frames of delay, then the second jump";
}

// Whatever the page, the menu comes back with the cursor hidden; after the
// 80x50 entry the return is a real mode set, which shows it again.
TEST(Viewer, TheCursorStaysHiddenOnTheMenuAfterAPage)
{
    struct Case {
        const char* name;
        const char* keys;
    };
    const Case cases[] = {
        {"after the 80x50 entry", "End@10 Up@20 Enter@30 Esc@60"},
        {"after a still page", "Down@2 Down@10 Down@20 Down@30 Enter@40 Esc@60"},
        {"after a scrolling page", "Enter@10 Esc@60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::HeadlessRun run;
        run.add_keys(test::script(c.keys));
        unsigned menu_frames = 0;
        run.on_frame([&](const pc::Machine& m) {
            if (m.frame() <= 62 || !test::menu_shown(m)) return;
            ++menu_frames;
            EXPECT_FALSE(pc::view_screen(m.vga(), m.memory(), m.frame()).cursor.shown)
                << "frame " << m.frame();
        });
        run.run(100);
        EXPECT_GT(menu_frames, 30u);
    }
}

// Back from a page the menu is redrawn at the second retrace start after the
// cursor is hidden: one whole frame passes with the screen as the page
// left it.
TEST(Viewer, TheMenuIsRedrawnAtTheSecondRetraceStartAfterTheCursorIsHidden)
{
    for (uint8_t item : {EDITORIAL, ART_ENTRY, TALL_TEXT}) {
        SCOPED_TRACE(int(item));
        const Viewed v = view(item, "Esc@200", 260);
        const pc::Trace& trace = v.trace;
        const long hidden = test::last_index(trace, [](const pc::TraceEntry& e) {
            return test::is_bios_call(e, 0x01) && e.args[2] == 0x0700;
        });
        ASSERT_GE(hidden, 0);
        const uint16_t menu_segment = cellview::menu_screen.segment;
        const long redraw = test::last_index(trace, [&](const pc::TraceEntry& e) {
            return e.kind == pc::TraceKind::CopyWords && e.args[0] == 0xB800 && e.args[2] == menu_segment;
        });
        ASSERT_GT(redraw, hidden);
        const pc::TraceEntry& shape = trace.entries[hidden];
        const pc::TraceEntry& copy = trace.entries[redraw];
        EXPECT_EQ(copy.line, pc::RETRACE_START_LINE);
        const uint64_t first_start_after =
            shape.line < pc::RETRACE_START_LINE ? shape.frame : shape.frame + 1;
        EXPECT_EQ(copy.frame, first_start_after + 1);
    }
}

// Which page is open, as the binding tells from what the program copies to
// the screen: none on the menu, the entry opened once its page is drawn,
// still so while it scrolls (rows copied from inside its image), none
// again once the menu is back.
TEST(OpenEntry, IsThePageWhoseRowsAreOnTheScreen)
{
    struct Case {
        const char* what;
        uint8_t item;
        const char* keys;
        uint64_t frame;
        std::optional<uint8_t> open;
    };
    const Case cases[] = {
        {"the menu before Enter", EDITORIAL, "", 15, std::nullopt},
        {"the editorial open", EDITORIAL, "", 100, EDITORIAL},
        {"the results open", RESULTS, "", 100, RESULTS},
        {"the tutorial scrolled down", TUTORIAL, "+Down@140", 400, TUTORIAL},
        {"the 80x50 entry open", TALL_TEXT, "", 300, TALL_TEXT},
        {"the menu after Esc on the art entry", ART_ENTRY, "Esc@200", 300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<uint8_t> seen;
        bool sampled = false;
        host::HeadlessRun run;
        run.add_keys(test::script((opening_keys(c.item) + c.keys).c_str()));
        run.on_frame([&](const pc::Machine& m) {
            if (m.frame() != c.frame) return;
            seen = cellview::sim::open_entry();
            sampled = true;
        });
        run.run(c.frame + 1);
        ASSERT_TRUE(sampled);
        EXPECT_EQ(seen, c.open);
    }
}

} // namespace
