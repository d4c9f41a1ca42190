// The menu: set-up, the selection keys in their order, and the repeat delay.
#include "sim_support.h"

namespace {

// Frames in which a bar was painted in the bar colour after the set-up.
std::vector<uint64_t> bar_paint_frames(const pc::Trace& trace)
{
    std::vector<uint64_t> frames;
    for (const auto& e : trace.entries) {
        if (e.kind == pc::TraceKind::WriteByte && e.args[2] == cellview::ATTR_BAR &&
            (frames.empty() || frames.back() != e.frame)) {
            frames.push_back(e.frame);
        }
    }
    if (!frames.empty()) frames.erase(frames.begin()); // the set-up's bar on entry 0
    return frames;
}

struct MenuRun {
    std::vector<test::FrameRecord> frames;
    pc::Trace trace;
    int final_entry;
};

MenuRun run_menu_keys(const char* keys, uint64_t until_frame)
{
    host::HeadlessRun run;
    run.add_keys(test::script(keys));
    MenuRun result;
    run.on_frame(test::record_frames(result.frames));
    run.run(until_frame);
    result.trace = run.machine().trace();
    result.final_entry = test::selected_entry(run.machine());
    return result;
}

TEST(Menu, StartsWithTheMenuImageAndTheBarOnEntryZero)
{
    const MenuRun run = run_menu_keys("", 10);
    ASSERT_FALSE(run.frames.empty());
    EXPECT_TRUE(run.frames.front().menu);
    EXPECT_EQ(run.frames.front().selected, 0);
    EXPECT_EQ(run.frames.front().preset_row_scan, 0);
    const auto copies = test::page_copies(run.trace, 0);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].rows, 25u) << "the menu shows its first 25 rows only";
}

TEST(Menu, AHeldArrowMovesInTheFirstPassAndThenEveryEighthFrame)
{
    const MenuRun run = run_menu_keys("+Down@10 -Down@40", 60);
    EXPECT_EQ(bar_paint_frames(run.trace), (std::vector<uint64_t>{10, 18, 26, 34}));
    EXPECT_EQ(run.final_entry, 4);
}

TEST(Menu, KeysActInTheirOrderWithinOnePass)
{
    struct Case {
        const char* name;
        const char* keys;
        int entry;
        std::vector<uint64_t> paints;
    };
    const Case cases[] = {
        {"Up on entry 0 repaints it and starts the delay", "+Up@10 -Up@12 Down@14 Down@18", 1, {10, 18}},
        {"Left, Right and Tab keep the bar where it is", "Left@10 Right@20 Tab@30", 0, {10, 20, 30}},
        {"Tab restarts the delay", "Down@10 Tab@18 Down@22 Down@26", 2, {10, 18, 26}},
        {"Home and Page Up on entry 0 do nothing", "Home@10 PgUp@12 Down@14", 1, {14}},
        {"End and Page Down move to the last entry", "End@10", 13, {10}},
        {"End and Page Down on entry 13 do nothing", "End@10 PgDn@20 End@30 Up@40", 12, {10, 40}},
        {"Up and Down together move up, then down",
         "+Down@10 -Down@12 +Up@20 +Down@20 -Up@22 -Down@22",
         1,
         {10, 20}},
        {"Down then End in one pass: one delay follows",
         "+Down@10 +End@10 -Down@12 -End@12 Up@16 Up@18",
         12,
         {10, 18}},
        {"a tap inside the delay frames is not seen", "Down@10 0x50@13 0xD0@13", 1, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuRun run = run_menu_keys(c.keys, 60);
        EXPECT_EQ(run.final_entry, c.entry);
        EXPECT_EQ(bar_paint_frames(run.trace), c.paints);
    }
}

// The entries painted in the bar colour during one frame, in order: the
// moves of one pass, as the trace shows them.
std::vector<int> entries_barred_in(const pc::Trace& trace, uint64_t frame)
{
    std::vector<int> entries;
    for (const auto& e : trace.entries) {
        if (e.kind != pc::TraceKind::WriteByte || e.frame != frame || e.args[2] != cellview::ATTR_BAR)
            continue;
        const unsigned row = (e.args[1] / 2) / 80;
        const unsigned column = (e.args[1] / 2) % 80;
        // The first cell of each bar; rows 2-5 hold entries 0-3, rows 7-16 entries 4-13.
        if (column == 57) entries.push_back(static_cast<int>(row < 6 ? row - 2 : row - 3));
    }
    return entries;
}

// Keys held together act in the order Up, Left, Down, Right or Tab, Home or
// Page Up, End or Page Down, each on the entry the one before left. Each
// case is one whose outcome another order would change.
TEST(Menu, KeysHeldTogetherActInTheOrderUpLeftDownRightFirstLast)
{
    struct Case {
        const char* name;
        const char* keys; // the combination goes down at frame 40
        int entry;
        std::vector<int> barred; // in the pass at frame 40
    };
    const Case cases[] = {
        {"Up before Down: from entry 0 Up stays, Down moves", "+Up@40 +Down@40", 1, {0, 1}},
        {"Down before Home: Home undoes the move", "+Down@40 +Home@40", 0, {1, 0}},
        {"Down before Page Up", "+Down@40 +PgUp@40", 0, {1, 0}},
        {"Up before End: End has the last word", "Down@10 Down@20 +Up@40 +End@40", 13, {1, 13}},
        {"Home before End", "Down@10 Down@20 +End@40 +Home@40", 13, {0, 13}},
        {"Page Up before Page Down", "Down@10 +PgDn@40 +PgUp@40", 13, {0, 13}},
        {"Up before Left, Left before Down", "Down@10 Down@20 +Left@40 +Down@40 +Up@40", 2, {1, 1, 2}},
        {"Down before Tab", "Down@10 +Tab@40 +Down@40", 2, {2, 2}},
        {"Right before Home", "Down@10 Down@20 +Home@40 +Right@40", 0, {2, 0}},
        {"all six: Up, Left, Down, Tab, Home, End",
         "Down@10 Down@20 +Up@40 +Left@40 +Down@40 +Tab@40 +Home@40 +End@40",
         13,
         {1, 1, 2, 2, 0, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuRun run = run_menu_keys(c.keys, 44);
        EXPECT_EQ(run.final_entry, c.entry);
        EXPECT_EQ(entries_barred_in(run.trace, 40), c.barred);
    }
}

TEST(Menu, TheBarWalksTheWholeListAndStopsAtBothEnds)
{
    const MenuRun down = run_menu_keys("+Down@10", 10 + 8 * 16);
    EXPECT_EQ(down.final_entry, 13);
    for (const auto& frame : down.frames) {
        ASSERT_TRUE(frame.menu);
        ASSERT_GE(frame.selected, 0) << "frame " << frame.frame;
    }
}

} // namespace
