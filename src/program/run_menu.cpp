#include "program/main.h"

#include "program/keyboard.h"
#include "program/menu.h"
#include "program/program_data.h"
#include "program/screen.h"
#include "program/viewer.h"

namespace cellview {

// One pass per display frame until Esc is held. Esc is tested only between
// passes; a pass that opens a page lasts until the page is left.
void run_menu()
{
    uint8_t current = set_up_menu();
    while (!key_held(SC_ESC)) {
        wait_retrace_start();
        pulse_step();
        if (repeat_delay != 0) {
            --repeat_delay;
            continue;
        }
        current = apply_selection_keys(current);
        open_page_on_enter(current);
    }
    while (key_held(SC_ESC)) {
    }
}

} // namespace cellview
