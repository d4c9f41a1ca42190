#include "viewer/viewer.h"

#include "content/menu_items.h"
#include "display/screen.h"
#include "keyboard/keyboard.h"
#include "main/program_data.h"
#include "menu/menu.h"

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

// The position of one page on the screen: scrolled down by `offset` scan
// lines and, on a page wider than the screen, panned right by `pan` half
// cells. The registers are written as soon as a retrace is under way, and
// the rows from the new top row are copied right after when it changes.
struct PageView {
    FarPointer page;
    uint16_t rows;
    uint16_t columns;
    uint32_t offset;
    uint32_t max_offset;
    uint16_t pan;
    uint16_t max_pan;

    void show_top_rows() const
    {
        const uint16_t top = static_cast<uint16_t>(offset / TEXT_ROW_SCAN_LINES);
        copy_rows(image_row(page, top, columns), static_cast<uint16_t>(rows - top), columns);
    }

    uint8_t pel_panning() const { return pan % 2 != 0 ? HALF_CELL_PANNING : NO_PANNING; }

    void step_down()
    {
        wait_in_retrace();
        offset += SCROLL_STEP;
        set_scroll_registers(pel_panning(), static_cast<uint16_t>(offset % TEXT_ROW_SCAN_LINES));
        if (offset % TEXT_ROW_SCAN_LINES == 0) show_top_rows();
        wait_retrace_end();
    }

    void step_up()
    {
        wait_in_retrace();
        offset -= SCROLL_STEP;
        set_scroll_registers(pel_panning(), static_cast<uint16_t>(offset % TEXT_ROW_SCAN_LINES));
        if (offset % TEXT_ROW_SCAN_LINES == SCROLL_STEP) show_top_rows();
        wait_retrace_end();
    }

    // Half a cell left or right: the start address takes the whole cells,
    // the pel panning the half.
    void step_sideways(bool right)
    {
        wait_in_retrace();
        pan = static_cast<uint16_t>(right ? pan + 1 : pan - 1);
        set_start_address(pan / 2);
        set_scroll_registers(pel_panning(), static_cast<uint16_t>(offset % TEXT_ROW_SCAN_LINES));
        wait_retrace_end();
    }

    // A jump runs its steps back to back, one a frame, reading no keys.
    void jump_to(uint32_t target)
    {
        while (offset > target)
            step_up();
        while (offset < target)
            step_down();
        repeat_delay = REPEAT_FRAMES;
    }
};

static void show_still_page(FarPointer page, uint16_t rows)
{
    clear_screen();
    copy_rows(page, rows);
    while (!leave_key_held()) {
    }
    wait_leave_keys_released();
}

// A page that scrolls, pans, or both, one pass a frame.
static void show_moving_page(FarPointer page, uint16_t rows, uint16_t columns)
{
    const bool wide = columns > SCREEN_COLUMNS_SHOWN;
    clear_screen();
    wait_retrace_start();
    if (wide) set_line_cells(columns);
    PageView view{page, rows, columns, 0, 0, 0, 0};
    if (rows > program_data.screen_rows)
        view.max_offset = static_cast<uint32_t>(rows) * TEXT_ROW_SCAN_LINES - PAGE_STEP;
    if (wide) view.max_pan = static_cast<uint16_t>((columns - SCREEN_COLUMNS_SHOWN) * 2);
    view.show_top_rows();

    while (!leave_key_held()) {
        wait_retrace_start();
        if (repeat_delay != 0) {
            --repeat_delay;
            continue;
        }
        if (key_held(SC_DOWN) && !key_held(SC_UP) && view.offset < view.max_offset) view.step_down();
        if (key_held(SC_UP) && !key_held(SC_DOWN) && view.offset > 0) view.step_up();
        if (key_held(SC_PGUP) && view.offset > 0) view.jump_to(view.offset > PAGE_STEP ? view.offset - PAGE_STEP : 0);
        if (key_held(SC_PGDN) && view.offset < view.max_offset) {
            const uint32_t target = view.offset + PAGE_STEP;
            view.jump_to(target < view.max_offset ? target : view.max_offset);
        }
        if (key_held(SC_HOME) && view.offset > 0) view.jump_to(0);
        if (key_held(SC_END) && view.offset < view.max_offset) view.jump_to(view.max_offset);
        if (key_held(SC_RIGHT) && !key_held(SC_LEFT) && view.pan < view.max_pan) view.step_sideways(true);
        if (key_held(SC_LEFT) && !key_held(SC_RIGHT) && view.pan > 0) view.step_sideways(false);
    }
    wait_leave_keys_released();
    wait_in_retrace();
    set_scroll_registers(NO_PANNING, 0);
    if (wide) {
        set_start_address(0);
        set_line_cells(SCREEN_COLUMNS_SHOWN);
    }
}

void view_page(FarPointer page, uint16_t rows, uint16_t columns)
{
    wait_retrace_start();
    set_color5(STANDARD_MAGENTA_RED, 0, STANDARD_MAGENTA_BLUE);
    if (rows <= program_data.screen_rows && columns <= SCREEN_COLUMNS_SHOWN) {
        show_still_page(page, rows);
    } else {
        show_moving_page(page, rows, columns);
    }
}

void open_page_on_enter(uint16_t current)
{
    if (!key_held(SC_ENTER)) return;
    while (key_held(SC_ENTER)) {
    }
    const ContentFacts& facts = content_facts_shown();
    const MenuItem& item = menu_item(current);
    if (facts.lines_50.has(current)) set_text_mode_50();
    if (facts.ice_colours.has(current)) bios_set_blink(false);
    view_page(item.page, item.rows, item.columns);
    if (facts.ice_colours.has(current)) bios_set_blink(true);
    set_color5(0, pulse_level, 0);
    set_text_mode_25();
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    wait_retrace_start();
    show_screen(menu_screen_of(current));
    paint_entry(current, ATTR_BAR);
    repeat_delay = REPEAT_FRAMES;
}

} // namespace cellview
