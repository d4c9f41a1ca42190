// Simulated time of the PC, in dots of the VGA's 28.322 MHz text-mode dot
// clock. A frame of the 70 Hz text modes is 449 lines of 900 dots; lines
// 0-399 are displayed, the vertical retrace pulse covers lines 412 and 413.
//
// Time moves only when the simulated CPU does something; nothing here looks
// at the wall clock.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace pc {

using Tick = uint64_t;

constexpr Tick DOTS_PER_LINE = 900;
constexpr Tick LINES_PER_FRAME = 449;
constexpr Tick FRAME_TICKS = DOTS_PER_LINE * LINES_PER_FRAME;
constexpr Tick DISPLAYED_LINES = 400;
constexpr Tick RETRACE_START_LINE = 412;
constexpr Tick RETRACE_END_LINE = 414;
constexpr double TICKS_PER_SECOND = 28'322'000.0;
constexpr double FRAMES_PER_SECOND = TICKS_PER_SECOND / FRAME_TICKS; // 70.086

// The tick that never comes: what a frame too far to count in ticks starts at.
constexpr Tick NEVER = UINT64_MAX;
// The last frame whose every line has a tick of its own.
constexpr uint64_t LAST_COUNTABLE_FRAME = (NEVER - FRAME_TICKS) / FRAME_TICKS;

// Line `line` (0 to LINES_PER_FRAME) of `frame`; NEVER for a frame past
// LAST_COUNTABLE_FRAME, so that later moments never wrap round to earlier
// ticks.
constexpr Tick line_start(uint64_t frame, Tick line)
{
    if (frame > LAST_COUNTABLE_FRAME || line > LINES_PER_FRAME) return NEVER;
    return frame * FRAME_TICKS + line * DOTS_PER_LINE;
}
constexpr Tick frame_start(uint64_t frame)
{
    return line_start(frame, 0);
}

struct Clock {
    Tick now = 0;

    void reset() { now = 0; }
    uint64_t frame() const { return now / FRAME_TICKS; }
    Tick line() const { return (now % FRAME_TICKS) / DOTS_PER_LINE; }
    bool in_vertical_retrace() const { return line() >= RETRACE_START_LINE && line() < RETRACE_END_LINE; }
    bool in_vertical_blank() const { return line() >= DISPLAYED_LINES; }

    // The next moment at which the status register or the frame count changes.
    Tick next_edge() const
    {
        const uint64_t f = frame();
        for (Tick line_edge : {DISPLAYED_LINES, RETRACE_START_LINE, RETRACE_END_LINE}) {
            if (now < line_start(f, line_edge)) return line_start(f, line_edge);
        }
        return frame_start(f + 1);
    }
};

} // namespace pc
