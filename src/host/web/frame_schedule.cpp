#include "host/web/frame_schedule.h"

#include "pc/clock.h"

#include <cmath>

namespace host {

uint64_t FrameSchedule::frame_due(double now_ms, uint64_t current)
{
    if (!started_ || now_ms < start_ms_) {
        started_ = true;
        start_ms_ = now_ms;
        start_frame_ = current;
    }
    const double elapsed_frames = (now_ms - start_ms_) / 1000.0 * pc::FRAMES_PER_SECOND;
    const uint64_t due = start_frame_ + static_cast<uint64_t>(std::floor(elapsed_frames));
    if (due > current + MOST_CATCH_UP) {
        // Fell behind: the schedule starts again where the catch-up ends,
        // so the time that was lost is not made up later.
        start_frame_ = current + MOST_CATCH_UP;
        start_ms_ = now_ms;
        return start_frame_;
    }
    return due;
}

} // namespace host
