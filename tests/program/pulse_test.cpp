// The colour pulse of the selection bar, from the DAC writes in the trace.
#include "sim_support.h"

#include <map>

namespace {

using Writes = std::map<uint64_t, uint8_t>; // frame -> green level written

Writes green_levels(const pc::Trace& trace)
{
    Writes levels;
    for (const auto& [frame, colour] : test::colour5_writes(trace)) {
        EXPECT_EQ(colour.red, 0);
        EXPECT_EQ(colour.blue, 0);
        EXPECT_TRUE(levels.emplace(frame, colour.green).second) << "two writes in frame " << frame;
    }
    return levels;
}

TEST(Pulse, RampsDownFromBrightGreenThenCyclesEvery131Frames)
{
    host::HeadlessRun run;
    run.run(600);
    const Writes levels = green_levels(run.machine().trace());
    ASSERT_FALSE(levels.empty());

    // The first pass writes 62; the first ramp ends on 0 at pass 63.
    const uint64_t first = levels.begin()->first;
    EXPECT_EQ(levels.begin()->second, 62);
    EXPECT_EQ(levels.at(first + 62), 0);

    // Frames with no write: one that turns idle and one idle frame after the
    // first ramp, then alternately two and three.
    std::vector<uint64_t> gaps;
    for (uint64_t f = first; f < first + 520; ++f) {
        if (!levels.count(f)) gaps.push_back(f - first);
    }
    EXPECT_EQ(gaps, (std::vector<uint64_t>{63, 64, 128, 129, 193, 194, 195, 259, 260, 324, 325, 326, 390, 391,
                                           455, 456, 457}));

    // Each ramp moves one step a frame and starts where the last one ended.
    uint8_t previous = 63;
    for (const auto& [frame, level] : levels) {
        EXPECT_EQ(std::abs(int(level) - int(previous)), 1) << "frame " << frame;
        previous = level;
    }
    // Rising ramps start 131 frames apart.
    EXPECT_EQ(levels.at(first + 65), 1);
    EXPECT_EQ(levels.at(first + 65 + 131), 1);
    EXPECT_EQ(levels.at(first + 65 + 262), 1);
}

TEST(Pulse, StandsStillOnAPageAndResumesWhereItStood)
{
    // Enter at frame 20 opens the editorial; Esc at 200 leaves it.
    host::HeadlessRun run;
    run.add_keys(test::script("Enter@20 Esc@200"));
    std::vector<test::FrameRecord> frames;
    run.on_frame(test::record_frames(frames));
    run.run(400);

    // The page gets the standard magenta once; leaving it writes the pulse
    // colour of the moment it was opened; then the ramp goes on from there.
    const auto writes = test::colour5_writes(run.machine().trace());
    const auto magenta = std::find_if(writes.begin(), writes.end(), [](const auto& write) {
        return write.second == pc::Rgb{42, 0, 42};
    });
    ASSERT_NE(magenta, writes.begin());
    ASSERT_GE(writes.end() - magenta, 3);
    const uint8_t level_when_opened = std::prev(magenta)->second.green;
    EXPECT_LE(std::prev(magenta)->first, 20u);
    EXPECT_EQ(std::next(magenta)->second, (pc::Rgb{0, level_when_opened, 0}));
    EXPECT_GE(std::next(magenta)->first, 200u) << "no write while the page is shown";
    EXPECT_EQ(std::next(magenta, 2)->second, (pc::Rgb{0, static_cast<uint8_t>(level_when_opened - 1), 0}));
    for (const auto& frame : frames) {
        if (frame.frame > 25 && frame.frame < 200) {
            ASSERT_EQ(frame.colour5, (pc::Rgb{42, 0, 42})) << frame.frame;
        }
    }
}

} // namespace
