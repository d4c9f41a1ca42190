#include "program/menu.h"

#include "program/keyboard.h"
#include "program/menu_items.h"
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

void paint_entry(uint8_t item, uint8_t attribute)
{
    const MenuItem& entry = menu_item(item);
    paint_bar(entry.col, static_cast<uint8_t>(entry.row), entry.width, attribute);
}

uint8_t set_up_menu()
{
    const uint8_t current = 0;
    show_screen(menu_screen_shown());
    paint_entry(current, ATTR_BAR);
    return current;
}

// A move to the entry already selected still repaints it and restarts the
// delay: Up on the first entry, Down on the last, Left, Right and Tab.
static uint8_t move_to(uint8_t current, uint8_t next)
{
    paint_entry(current, ATTR_LABEL);
    paint_entry(next, ATTR_BAR);
    repeat_delay = REPEAT_FRAMES;
    return next;
}

// Each test acts on the entry the one before it left.
uint8_t apply_selection_keys(uint8_t current)
{
    if (key_held(SC_UP)) current = move_to(current, menu_item(current).up);
    if (key_held(SC_LEFT)) current = move_to(current, menu_item(current).left);
    if (key_held(SC_DOWN)) current = move_to(current, menu_item(current).down);
    if (key_held(SC_RIGHT) || key_held(SC_TAB)) current = move_to(current, menu_item(current).right);
    if ((key_held(SC_HOME) || key_held(SC_PGUP)) && current > 0) current = move_to(current, 0);
    const uint8_t last_item = content_facts_shown().last_item;
    if ((key_held(SC_END) || key_held(SC_PGDN)) && current < last_item) current = move_to(current, last_item);
    return current;
}

} // namespace cellview
