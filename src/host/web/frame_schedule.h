// Which simulated frame a page may have reached when the browser paints:
// the whole frames at 70.086 a second since the schedule started, never
// one ahead of the wall clock. A page that was hidden (no painting, so no
// simulation) catches up a few frames at most, then goes on from there.
#pragma once

#include <cstdint>

namespace host {

class FrameSchedule {
  public:
    static constexpr uint64_t MOST_CATCH_UP = 3;

    // The last frame the simulated PC may start at `now_ms` (a page's
    // millisecond clock) when it has started `current`; the first call
    // starts the schedule at `current`.
    uint64_t frame_due(double now_ms, uint64_t current);

  private:
    bool started_ = false;
    double start_ms_ = 0;
    uint64_t start_frame_ = 0;
};

} // namespace host
