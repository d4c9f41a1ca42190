// An issue built from art files, run by the program on the simulated PC:
// the second column is reached with Right and left with Left, a tall file's
// parts scroll inside their own rows, and a storm of keys never makes the
// program copy from outside a page.
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"
#include "host/keys/key_script.h"
#include "program/menu.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using host::issue::ArtFile;
using host::issue::BuiltIssue;

// 30 files: one 600 rows tall (three parts), one marked for 80x50, the rest
// a row each.
BuiltIssue thirty_files()
{
    std::vector<ArtFile> files;
    for (int i = 0; i < 30; ++i) {
        std::string text = "file " + std::to_string(i);
        // File 1 starts with its name and adds row 0 to row 599, so 601 rows in all.
        if (i == 1) {
            for (int row = 0; row < 600; ++row)
                text += "\r\nrow " + std::to_string(row);
        }
        files.push_back(ArtFile{
            "f" + std::to_string(10 + i) + ".ans", std::vector<uint8_t>(text.begin(), text.end()), {}});
    }
    return host::issue::build_issue(files, "thirty files");
}

// Finds the first entry whose cells, over its whole width, carry the bar's attribute in their high
// byte; one cell of another colour rules an entry out. Gives -1 when no entry has the bar, as when
// a page covers the menu.
int selected_entry(const pc::Machine& m, const BuiltIssue& issue)
{
    for (size_t i = 0; i < issue.content.items.size(); ++i) {
        const cellview::MenuItem& item = issue.content.items[i];
        bool bar = true;
        for (unsigned c = 0; c < item.width; ++c)
            bar = bar && (m.cell(item.row, item.col + c) >> 8) == cellview::ATTR_BAR;
        if (bar) return static_cast<int>(i);
    }
    return -1;
}

TEST(IssueRun, RightAndLeftMoveBetweenTheTwoColumns)
{
    const BuiltIssue issue = thirty_files();
    // 30 files, and two more entries for the tall one's second and third parts: file 0 is entry 0,
    // file 1 is entries 1 to 3, file 29 is entry 31.
    ASSERT_EQ(issue.content.items.size(), 32u);
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    const host::ParsedScript keys = host::parse_key_script("Down@5 Down@15 Right@25 Down@35 Left@45 End@55");
    run.add_keys(keys.events);
    std::vector<int> selected;
    // One sample a frame, so selected[n] is the bar at frame n; the checks below read it some
    // frames after each key.
    run.on_frame([&](const pc::Machine& m) { selected.push_back(selected_entry(m, issue)); });
    run.run(70);
    ASSERT_EQ(selected.size(), 70u);
    EXPECT_EQ(selected[20], 2);
    // The first column holds 21 entries, so Right goes from 2 to 2 + 21 = 23, and Left later from
    // 24 to 3.
    EXPECT_EQ(selected[30], 23) << "the same row of the second column";
    EXPECT_EQ(selected[40], 24);
    EXPECT_EQ(selected[50], 3) << "back to the same row of the first column";
    EXPECT_EQ(selected[65], 31) << "End goes to the last entry";
}

TEST(IssueRun, AStormOfKeysCopiesOnlyFromInsideThePagesAndEndsOnEsc)
{
    const BuiltIssue issue = thirty_files();
    // A fixed seed gives the same storm on each run, so a failure can be repeated.
    std::mt19937 random(7);
    host::HeadlessRun run;
    run.show_issue(&issue.content);
    // Esc (0x01) is left out, since it could end the program before the storm is over.
    constexpr uint8_t KEYS[] = {0x1C, 0x0F, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51};
    constexpr uint64_t STORM_FRAMES = 6000;
    for (uint64_t frame = 5; frame < STORM_FRAMES; frame += 1 + random() % 6) {
        const uint8_t key = KEYS[random() % std::size(KEYS)];
        // About one event in three has bit 7 set, a release, whether or not that key is down;
        // presses may also repeat without one.
        run.machine().schedule_key_at_frame(frame,
                                            static_cast<uint8_t>(key | (random() % 3 == 0 ? 0x80 : 0)));
    }
    // Releases every key, so that none the storm left held keeps acting while Esc is awaited.
    for (unsigned code = 1; code < 0x80; ++code)
        run.machine().schedule_key_at_frame(STORM_FRAMES, static_cast<uint8_t>(code | 0x80));
    // If the storm ends inside a page, the first Esc goes back to the menu and the second ends the
    // program.
    for (uint64_t frame : {STORM_FRAMES + 400, STORM_FRAMES + 800}) {
        run.machine().schedule_key_at_frame(frame, 0x01);
        run.machine().schedule_key_at_frame(frame + 2, 0x81);
    }
    const host::RunOutcome outcome = run.run(STORM_FRAMES + 2000);
    EXPECT_TRUE(outcome.program_ended) << outcome.stop_report;

    unsigned page_copies = 0;
    for (const pc::TraceEntry& e : run.machine().trace().entries) {
        if (e.kind != pc::TraceKind::CopyWords || e.args[0] != 0xB800) continue;
        // The menu's image is copied whole: 2000 words from offset 0, one screen of 80 by 25
        // cells.
        bool inside = e.args[2] == cellview::CONTENT_SEGMENT && e.args[3] == 0 && e.args[4] == 2000;
        for (const cellview::MenuItem& item : issue.content.items) {
            const bool from_page = e.args[2] == item.page.segment;
            // Offset and length in bytes must end within the page's rows of 160 bytes. For a
            // 25-row page, 2000 words from offset 0 end at 4000 and pass; from offset 160 they end
            // at 4160 and fail.
            inside = inside || (from_page && e.args[3] + e.args[4] * 2u <= item.rows * 160u);
            page_copies += from_page;
        }
        EXPECT_TRUE(inside) << "copy outside its image: " << pc::to_string(e);
    }
    EXPECT_GT(page_copies, 10u) << "the storm opened pages";
}

} // namespace
