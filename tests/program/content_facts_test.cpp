// The facts the program reads beside the item table: the last entry, the
// entries shown in 80x50 text and the pages shown with bright backgrounds,
// checked on a small issue made here in place of the shipped one.
#include "sim_support.h"

namespace {

// Entry 0 is a short page of 10 rows.
constexpr uint8_t TALL_50 = 1;  // 40 rows, shown in 80x50
constexpr uint8_t ICE_PAGE = 2; // 30 rows, bright backgrounds
constexpr uint8_t PAGE_ROWS[] = {10, 40, 30};

// Three entries on rows 2-4, each page filled with its own letter.
cellview::sim::IssueContent small_issue()
{
    cellview::sim::IssueContent issue;
    issue.images.assign(cellview::MENU_IMAGE_ROWS * 160u, 0);
    uint16_t paragraph = cellview::MENU_IMAGE_ROWS * cellview::PARAGRAPHS_PER_ROW;
    for (uint8_t item = 0; item < 3; ++item) {
        const uint8_t rows = PAGE_ROWS[item];
        for (unsigned cell = 0; cell < rows * 80u; ++cell) {
            issue.images.push_back(static_cast<uint8_t>('A' + item));
            issue.images.push_back(0x9E); // bit 7: blink, or a bright background
        }
        issue.items.push_back(cellview::MenuItem{
            10, static_cast<uint16_t>(2 + item), 12, rows,
            cellview::FarPointer{0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + paragraph)}, item, item,
            static_cast<uint8_t>(item == 0 ? 0 : item - 1), static_cast<uint8_t>(item == 2 ? 2 : item + 1)});
        paragraph = static_cast<uint16_t>(paragraph + rows * cellview::PARAGRAPHS_PER_ROW);
    }
    issue.facts = cellview::ContentFacts{2, {{1 << TALL_50}}, {{1 << ICE_PAGE}}};
    return issue;
}

// What each frame shows: the entry whose bar is in the bar colour (-1 if
// none: a page is up), the text rows and the attribute controller's blink bit.
struct Frame {
    int selected;
    unsigned rows;
    bool blink;
};

struct Shown {
    std::vector<Frame> frames;
    pc::Trace trace;
};

int selected_entry(const pc::Machine& m, const cellview::sim::IssueContent& issue)
{
    for (size_t i = 0; i < issue.items.size(); ++i) {
        const cellview::MenuItem& item = issue.items[i];
        bool bar = true;
        for (unsigned c = 0; c < item.width; ++c)
            bar = bar && (m.cell(item.row, item.col + c) >> 8) == cellview::ATTR_BAR;
        if (bar) return static_cast<int>(i);
    }
    return -1;
}

Shown show(const char* keys, uint64_t frames)
{
    const cellview::sim::IssueContent issue = small_issue();
    host::HeadlessRun run;
    run.show_issue(&issue);
    run.add_keys(test::script(keys));
    Shown shown;
    run.on_frame([&](const pc::Machine& m) {
        shown.frames.push_back(Frame{selected_entry(m, issue), m.vga().text_rows(),
                                     (m.vga().attribute[pc::ATTR_MODE_CONTROL] & pc::ATTR_MODE_BLINK) != 0});
    });
    run.run(frames);
    shown.trace = run.machine().trace();
    return shown;
}

TEST(ContentFacts, EndGoesToTheLastEntryTheFactsName)
{
    const Shown shown = show("End@10", 40);
    EXPECT_EQ(shown.frames.back().selected, ICE_PAGE);
}

TEST(ContentFacts, ShowsAnEntryMarkedFor80x50StillInFiftyRows)
{
    const Shown shown = show("Down@5 Enter@20 Down@40 Down@50", 80);
    EXPECT_EQ(shown.frames.back().selected, -1) << "the page is up";
    EXPECT_EQ(shown.frames.back().rows, 50u);
    EXPECT_TRUE(test::row_scan_writes(shown.trace).empty()) << "the 40-row page scrolled";
    const auto copies = test::entries_of(shown.trace, pc::TraceKind::CopyWords);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back().args[4], 40 * 80) << "all 40 rows are copied to the 50-row screen";
}

TEST(ContentFacts, TurnsBlinkOffForAnIcePageAndBackOnWhenLeavingIt)
{
    const Shown shown = show("End@5 Enter@20 Esc@60", 100);
    ASSERT_GE(shown.frames.size(), 100u);
    EXPECT_TRUE(shown.frames[15].blink) << "blink is on on the menu";
    EXPECT_EQ(shown.frames[40].selected, -1) << "the page is up";
    EXPECT_FALSE(shown.frames[40].blink) << "the page shows bright backgrounds";
    EXPECT_EQ(shown.frames[95].selected, ICE_PAGE) << "the menu is back";
    EXPECT_TRUE(shown.frames[95].blink) << "blink is back on the menu";
}

TEST(ContentFacts, LeaveBlinkAloneForAPageWithoutIceColours)
{
    const Shown shown = show("Enter@20 Esc@60", 100);
    ASSERT_EQ(shown.frames[40].selected, -1) << "the page is up";
    for (size_t frame = 0; frame < shown.frames.size(); ++frame)
        ASSERT_TRUE(shown.frames[frame].blink) << "frame " << frame;
    EXPECT_EQ(test::first_index(shown.trace,
                                [](const pc::TraceEntry& e) {
                                    return e.kind == pc::TraceKind::BiosVideo && e.args[0] == 0x1003;
                                }),
              -1);
}

} // namespace
