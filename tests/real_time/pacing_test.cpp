// Where a front end sleeps for the wall clock: once a frame, at the end of
// its displayed lines, and never later than the moment the PC asks for.
#include "host/real_time/real_time_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(PacedTick, TheWallClockIsAwaitedAtTheLastEndOfTheDisplayedLinesBeforeTheTarget)
{
    struct Case {
        pc::Tick target;
        pc::Tick paced;
    };
    const pc::Tick frame_5 = pc::frame_start(5);
    const Case cases[] = {
        {pc::line_start(5, pc::DISPLAYED_LINES), pc::line_start(5, pc::DISPLAYED_LINES)},
        {pc::line_start(5, pc::RETRACE_START_LINE), pc::line_start(5, pc::DISPLAYED_LINES)},
        {pc::line_start(5, pc::RETRACE_END_LINE), pc::line_start(5, pc::DISPLAYED_LINES)},
        {frame_5, pc::line_start(4, pc::DISPLAYED_LINES)},
        {frame_5 + 1, pc::line_start(4, pc::DISPLAYED_LINES)},
        {pc::line_start(5, pc::DISPLAYED_LINES) - 1, pc::line_start(4, pc::DISPLAYED_LINES)},
        {pc::line_start(0, pc::DISPLAYED_LINES) - 1, 0},
        {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(host::paced_tick(c.target), c.paced);
        EXPECT_LE(host::paced_tick(c.target), c.target);
    }
}

} // namespace
