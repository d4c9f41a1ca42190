#include "program/main.h"

#include "program/keyboard.h"
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

// A monochrome adapter has no colour status register: the first retrace
// wait would never end, with the keyboard taken, and the machine would have
// to be reset. So on one the program says why and goes back to DOS before
// it touches anything.
constexpr char NEEDS_COLOUR_DISPLAY[] = "CELLVIEW needs a colour display (CGA, EGA or VGA).\r\n";

// The handler is hooked before the first screen change and unhooked after
// the last, so no key reaches the BIOS in between.
void main()
{
    if (!colour_display_present()) {
        dos_write_standard_output(NEEDS_COLOUR_DISPLAY, sizeof NEEDS_COLOUR_DISPLAY - 1);
        return;
    }
    for (uint8_t& entry : key_down)
        entry = 0;
    hook_keyboard();
    set_text_mode_25();
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    run_menu();
    clear_screen();
    set_cursor_shape(CURSOR_NORMAL_START, CURSOR_NORMAL_END);
    // Unconditional: reloads palette, font and CRT controller defaults, so
    // DAC register 5 and the preset row scan end at their standard values.
    bios_set_video_mode(VIDEO_MODE_COLOR_TEXT_80);
    unhook_keyboard();
}

} // namespace cellview
