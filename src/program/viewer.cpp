#include "program/viewer.h"

#include "program/keyboard.h"
#include "program/menu.h"
#include "program/menu_items.h"
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

constexpr uint8_t STANDARD_MAGENTA_RED = 42;
constexpr uint8_t STANDARD_MAGENTA_BLUE = 42;

static bool leave_key_held()
{
    return key_held(SC_ENTER) || key_held(SC_ESC);
}

static void wait_leave_keys_released()
{
    while (leave_key_held()) {
    }
}

// The scroll position of one page: the registers are written as soon as a
// retrace is under way, and the 25 rows from the new top row are copied
// right after when the top row changes.
struct ScrollingPage {
    FarPointer page;
    uint16_t offset;
    uint16_t max_offset;

    void show_top_rows() const { copy_rows(image_row(page, offset / TEXT_ROW_SCAN_LINES), TEXT_ROWS); }

    void step_down()
    {
        wait_in_retrace();
        offset += SCROLL_STEP;
        set_scroll_registers(NO_PANNING, offset);
        if (offset % TEXT_ROW_SCAN_LINES == 0) show_top_rows();
        wait_retrace_end();
    }

    void step_up()
    {
        wait_in_retrace();
        offset -= SCROLL_STEP;
        set_scroll_registers(NO_PANNING, offset);
        if (offset % TEXT_ROW_SCAN_LINES == SCROLL_STEP) show_top_rows();
        wait_retrace_end();
    }

    // A jump runs its steps back to back, one a frame, reading no keys.
    void jump_to(uint16_t target)
    {
        while (offset > target)
            step_up();
        while (offset < target)
            step_down();
        repeat_delay = REPEAT_FRAMES;
    }
};

static void show_still_page(FarPointer page, uint8_t rows)
{
    clear_screen();
    copy_rows(page, rows);
    while (!leave_key_held()) {
    }
    wait_leave_keys_released();
}

static void show_scrolling_page(FarPointer page, uint8_t rows)
{
    clear_screen();
    wait_retrace_start();
    copy_rows(page, TEXT_ROWS);
    ScrollingPage view{page, 0, static_cast<uint16_t>(rows * TEXT_ROW_SCAN_LINES - PAGE_STEP)};

    while (!leave_key_held()) {
        wait_retrace_start();
        if (repeat_delay != 0) {
            --repeat_delay;
            continue;
        }
        if (key_held(SC_DOWN) && !key_held(SC_UP) && view.offset < view.max_offset) view.step_down();
        if (key_held(SC_UP) && !key_held(SC_DOWN) && view.offset > 0) view.step_up();
        if (key_held(SC_PGUP) && view.offset > 0) {
            view.jump_to(view.offset > PAGE_STEP ? static_cast<uint16_t>(view.offset - PAGE_STEP) : 0);
        }
        if (key_held(SC_PGDN) && view.offset < view.max_offset) {
            const uint16_t target = static_cast<uint16_t>(view.offset + PAGE_STEP);
            view.jump_to(target < view.max_offset ? target : view.max_offset);
        }
        if (key_held(SC_HOME) && view.offset > 0) view.jump_to(0);
        if (key_held(SC_END) && view.offset < view.max_offset) view.jump_to(view.max_offset);
    }
    wait_leave_keys_released();
    wait_in_retrace();
    set_scroll_registers(NO_PANNING, 0);
}

void view_page(FarPointer page, uint8_t rows)
{
    wait_retrace_start();
    set_color5(STANDARD_MAGENTA_RED, 0, STANDARD_MAGENTA_BLUE);
    if (rows <= program_data.screen_rows) {
        show_still_page(page, rows);
    } else {
        show_scrolling_page(page, rows);
    }
}

void open_page_on_enter(uint8_t current)
{
    if (!key_held(SC_ENTER)) return;
    while (key_held(SC_ENTER)) {
    }
    const ContentFacts& facts = content_facts_shown();
    if (facts.lines_50.has(current)) set_text_mode_50();
    if (facts.ice_colours.has(current)) bios_set_blink(false);
    view_page(menu_item(current).page, menu_item(current).rows);
    if (facts.ice_colours.has(current)) bios_set_blink(true);
    set_color5(0, pulse_level, 0);
    set_text_mode_25();
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    wait_retrace_start();
    show_screen(menu_screen_shown());
    paint_entry(current, ATTR_BAR);
    repeat_delay = REPEAT_FRAMES;
}

} // namespace cellview
