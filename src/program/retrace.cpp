// Pacing by the vertical retrace: bit 3 of the VGA input status register is
// set while the beam returns to the top of the screen.
#include "program/screen.h"

namespace cellview {

static bool in_vertical_retrace()
{
    return (port_read(VGA_INPUT_STATUS) & VGA_STATUS_VERTICAL_RETRACE) != 0;
}

// The first loop lets a retrace already under way pass, so that only the
// beginning of a new one counts.
void wait_retrace_start()
{
    while (in_vertical_retrace()) {
    }
    while (!in_vertical_retrace()) {
    }
}

void wait_retrace_end()
{
    while (in_vertical_retrace()) {
    }
}

void wait_in_retrace()
{
    while (!in_vertical_retrace()) {
    }
}

} // namespace cellview
