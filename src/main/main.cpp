#include "main/main.h"

#include "display/screen.h"
#include "keyboard/keyboard.h"
#include "main/program_data.h"

namespace cellview {

// The handler is hooked before the first screen change and unhooked after
// the last, so no key reaches the BIOS in between.
void main()
{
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
