// The selection bar's background, colour 5, ramps between bright green and
// black one step a frame and rests at each end; the idle frames alternate
// the direction of the next ramp.
#include "program/menu.h"
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

void pulse_step()
{
    switch (pulse_state) {
    case PULSE_IN:
        if (pulse_level >= PULSE_BRIGHTEST) {
            pulse_state = PULSE_IDLE;
        } else {
            ++pulse_level;
            set_color5(0, pulse_level, 0);
        }
        break;
    case PULSE_OUT:
        if (pulse_level == 0) {
            pulse_state = PULSE_IDLE;
        } else {
            --pulse_level;
            set_color5(0, pulse_level, 0);
        }
        break;
    default:
        ++pulse_phase;
        if (pulse_phase == 1) {
            pulse_state = PULSE_IN;
        } else if (pulse_phase == 2) {
            pulse_state = PULSE_OUT;
        } else {
            pulse_phase = 0;
        }
        break;
    }
}

} // namespace cellview
