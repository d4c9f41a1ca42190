/*
 * Places simulated ticks on the wall clock by measuring each from the tick and moment stored at
 * the last restart, and picks which tick of a frame is waited for.
 */
#include "host/real_time/real_time_clock.h"

#include <algorithm>

namespace host {

pc::Tick paced_tick(pc::Tick target)
{
    const uint64_t frame = target / pc::FRAME_TICKS;
    const pc::Tick display_end = pc::line_start(frame, pc::DISPLAYED_LINES);
    if (target >= display_end) return display_end;
    // Frame 0 has no frame before it, so its early ticks pace to tick 0.
    return frame == 0 ? 0 : pc::line_start(frame - 1, pc::DISPLAYED_LINES);
}

void RealTimeClock::restart(pc::Tick tick, Clock::time_point now)
{
    started_ = true;
    start_tick_ = tick;
    start_time_ = now;
}

RealTimeClock::Clock::time_point RealTimeClock::deadline(pc::Tick tick, Clock::time_point now)
{
    if (!started_ || tick < start_tick_) restart(tick, now);
    const std::chrono::duration<double> since_start(static_cast<double>(tick - start_tick_) /
                                                    pc::TICKS_PER_SECOND);
    const Clock::time_point due = start_time_ + std::chrono::duration_cast<Clock::duration>(since_start);
    // The time lost is dropped, not made up: with 100 ms allowed, a tick 101 ms late becomes the
    // new start.
    if (now - due > most_behind_) {
        restart(tick, now);
        return now;
    }
    return due;
}

timespec as_timespec(RealTimeClock::Clock::duration duration)
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(duration, {})).count();
    return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                    static_cast<long>(nanoseconds % 1'000'000'000)};
}

} // namespace host
