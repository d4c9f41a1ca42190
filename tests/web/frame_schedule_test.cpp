// The page's frame schedule: whole frames for the time that passed, never
// one ahead of the wall clock, a few frames of catch-up at most.
#include "host/web/frame_schedule.h"

#include "pc/clock.h"

#include <gtest/gtest.h>

namespace {

constexpr double FRAME_MS = 1000.0 / pc::FRAMES_PER_SECOND;

TEST(FrameSchedule, StartsAtTheFrameReachedAndAddsOnlyWholeFrames)
{
    host::FrameSchedule schedule;
    EXPECT_EQ(schedule.frame_due(5000.0, 12), 12u);
    EXPECT_EQ(schedule.frame_due(5000.0 + 0.99 * FRAME_MS, 12), 12u);
    EXPECT_EQ(schedule.frame_due(5000.0 + 1.01 * FRAME_MS, 12), 13u);
    EXPECT_EQ(schedule.frame_due(5000.0 + 2.5 * FRAME_MS, 13), 14u);
}

TEST(FrameSchedule, KeepsTo70FramesASecondOverAMinuteOfPaints)
{
    host::FrameSchedule schedule;
    uint64_t frame = 0;
    const double paint_ms = 1000.0 / 60;
    for (int paint = 0; paint <= 60 * 60; ++paint) {
        const uint64_t due = schedule.frame_due(paint * paint_ms, frame);
        ASSERT_GE(due, frame);
        ASSERT_LE(due, frame + 2) << "a 60 Hz paint holds one or two 70 Hz frames";
        frame = due;
    }
    EXPECT_EQ(frame, static_cast<uint64_t>(60 * pc::FRAMES_PER_SECOND));
}

TEST(FrameSchedule, CatchesUpAFewFramesAfterAPauseThenKeepsTheNewPace)
{
    host::FrameSchedule schedule;
    EXPECT_EQ(schedule.frame_due(0.0, 100), 100u);
    // A hidden page: ten seconds with no paint.
    EXPECT_EQ(schedule.frame_due(10000.0, 100), 100 + host::FrameSchedule::MOST_CATCH_UP);
    const uint64_t resumed = 100 + host::FrameSchedule::MOST_CATCH_UP;
    EXPECT_EQ(schedule.frame_due(10000.0 + 0.5 * FRAME_MS, resumed), resumed);
    EXPECT_EQ(schedule.frame_due(10000.0 + 1.5 * FRAME_MS, resumed), resumed + 1);
}

TEST(FrameSchedule, ASimulationThatFellBehindIsNotRushed)
{
    host::FrameSchedule schedule;
    schedule.frame_due(0.0, 0);
    // The simulation reached only frame 2 while 70 frames were due.
    EXPECT_EQ(schedule.frame_due(1000.0, 2), 2 + host::FrameSchedule::MOST_CATCH_UP);
}

} // namespace
