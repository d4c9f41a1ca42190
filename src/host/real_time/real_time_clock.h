// Simulated time held to the wall clock: the PC's 28.322 MHz dot clock,
// 70.086 frames a second. A front end's pacer sleeps until the moment
// `deadline` gives. A PC that fell far behind (a slow terminal, a stopped
// process) does not race to catch up: the match starts again from there.
#pragma once

#include "pc/clock.h"

#include <chrono>
#include <ctime>

namespace host {

// The moment the wall clock must reach before the PC may go on to
// `target`: the last end of a frame's displayed lines at or before it. A
// front end sleeps there once a frame and lets the PC run through the
// retrace, the frame's start and the next displayed lines at once: what
// the screen shows is taken at the frame's start either way, now a little
// earlier in wall time, and a key that comes in during the sleep is read at
// the retrace straight after it.
pc::Tick paced_tick(pc::Tick target);

class RealTimeClock {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds MOST_BEHIND{100};

    // A PC more than `most_behind` behind the wall clock starts the match
    // again from where it is.
    explicit RealTimeClock(Clock::duration most_behind = MOST_BEHIND) : most_behind_(most_behind) {}

    // When the simulated PC may reach `tick`; the first call starts the match.
    Clock::time_point deadline(pc::Tick tick, Clock::time_point now);
    // Matches `tick` to `now`, after a pause.
    void restart(pc::Tick tick, Clock::time_point now);

  private:
    Clock::duration most_behind_;
    bool started_ = false;
    pc::Tick start_tick_ = 0;
    Clock::time_point start_time_{};
};

// A wait of `duration` as ppoll takes it; none when it is past.
timespec as_timespec(RealTimeClock::Clock::duration duration);

} // namespace host
