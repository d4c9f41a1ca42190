#include "main/main.h"

#include "display/screen.h"
#include "keyboard/keyboard.h"
#include "main/program_data.h"
#include "menu/menu.h"
#include "viewer/viewer.h"

namespace cellview {

// One pass per display frame until Esc is held. Esc is tested only between
// passes; a pass that opens a page lasts until the page is left.
void run_menu()
{
    uint16_t current = set_up_menu();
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
