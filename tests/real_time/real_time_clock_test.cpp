// The wall clock the simulated PC is held to: 70.086 frames a second from
// where the match started, and, when the PC fell too far behind (a page
// the browser stopped painting, a stopped process), a new match from there
// instead of a race to catch up.
#include "host/real_time/real_time_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = host::RealTimeClock::Clock;
using namespace std::chrono_literals;

Clock::time_point at(double milliseconds)
{
    return Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double, std::milli>(milliseconds));
}

double ms_of(Clock::time_point time)
{
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

constexpr double FRAME_MS = 1000.0 / pc::FRAMES_PER_SECOND;

TEST(RealTimeClock, EachFrameIsDueAFrameTimeAfterTheOneBeforeFromWhereTheMatchStarted)
{
    host::RealTimeClock clock;
    const pc::Tick first = pc::frame_start(12);
    EXPECT_DOUBLE_EQ(ms_of(clock.deadline(first, at(5000))), 5000.0);
    for (uint64_t frames : {1u, 2u, 70u}) {
        SCOPED_TRACE(frames);
        EXPECT_NEAR(ms_of(clock.deadline(pc::frame_start(12 + frames), at(5000))), 5000.0 + frames * FRAME_MS,
                    0.001);
    }
}

// A page painted at 60 Hz for a minute: each paint lets the PC run to the
// wall clock, one or two frames, and the minute holds 70.086 frames a
// second.
TEST(RealTimeClock, KeepsTo70FramesASecondOverAMinuteOfPaintsAt60Hz)
{
    host::RealTimeClock clock(43ms);
    uint64_t frame = 0;
    const double paint_ms = 1000.0 / 60;
    for (int paint = 0; paint <= 60 * 60; ++paint) {
        const Clock::time_point now = at(paint * paint_ms);
        uint64_t ran = 0;
        while (clock.deadline(pc::frame_start(frame + 1), now) <= now) {
            ++frame;
            ++ran;
        }
        if (paint > 0) {
            ASSERT_LE(ran, 2u) << "a 60 Hz paint holds one or two 70 Hz frames";
        }
    }
    EXPECT_NEAR(static_cast<double>(frame), 60 * pc::FRAMES_PER_SECOND, 1.0);
}

TEST(RealTimeClock, APcFarBehindStartsTheMatchAgainInsteadOfRacing)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds most_behind;
        double late_ms;
        bool matched_again;
    };
    const Case cases[] = {
        {"a paint a little late", 43ms, 30, false},
        {"a page hidden for ten seconds", 43ms, 10000, true},
        {"a terminal stopped for a second", host::RealTimeClock::MOST_BEHIND, 1000, true},
        {"a slow frame in the terminal", host::RealTimeClock::MOST_BEHIND, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::RealTimeClock clock(c.most_behind);
        clock.deadline(pc::frame_start(100), at(0));
        const double due_ms = FRAME_MS;
        const Clock::time_point now = at(due_ms + c.late_ms);
        const Clock::time_point due = clock.deadline(pc::frame_start(101), now);
        if (c.matched_again) {
            EXPECT_EQ(due, now);
            // From there on, frame by frame again.
            EXPECT_NEAR(ms_of(clock.deadline(pc::frame_start(102), now)) - ms_of(now), FRAME_MS, 0.001);
        } else {
            EXPECT_NEAR(ms_of(due), due_ms, 0.001) << "due when it was, so the PC catches up";
        }
    }
}

} // namespace
