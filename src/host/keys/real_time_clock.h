// Simulated time held to the wall clock: the PC's 28.322 MHz dot clock,
// 70.086 frames a second. A front end's pacer sleeps until the moment
// `deadline` gives. A PC that fell far behind (a slow terminal, a stopped
// process) does not race to catch up: the match starts again from there.
#pragma once

#include "pc/clock.h"

#include <chrono>

namespace host {

class RealTimeClock {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds MOST_BEHIND{100};

    // When the simulated PC may reach `tick`; the first call starts the match.
    Clock::time_point deadline(pc::Tick tick, Clock::time_point now);
    // Matches `tick` to `now`, after a pause.
    void restart(pc::Tick tick, Clock::time_point now);

  private:
    bool started_ = false;
    pc::Tick start_tick_ = 0;
    Clock::time_point start_time_{};
};

} // namespace host
