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

// The scroll position of one page, in scan lines: each step moves half a
// row (for an odd cell height the larger half first), the registers are
// written as soon as a retrace is under way, and the rows from the new top
// row are copied right after when the top row changes.
struct ScrollingPage {
    FarPointer page;
    uint16_t offset;
    uint16_t max_offset;
    uint8_t cell_height;

    uint16_t row_scan() const { return static_cast<uint16_t>(offset % cell_height); }

    void show_top_rows() const { copy_rows(image_row(page, offset / cell_height), program_data.screen_rows); }

    // The part of a row the first step down from its top moves.
    uint16_t first_half() const { return static_cast<uint16_t>((cell_height + 1) / 2); }

    void step_down()
    {
        wait_in_retrace();
        offset = static_cast<uint16_t>(offset + (row_scan() == 0 ? first_half() : cell_height - row_scan()));
        set_scroll_registers(NO_PANNING, row_scan());
        if (row_scan() == 0) show_top_rows();
        wait_retrace_end();
    }

    void step_up()
    {
        wait_in_retrace();
        const bool from_row_top = row_scan() == 0;
        const uint16_t rest = static_cast<uint16_t>(cell_height - first_half());
        offset = static_cast<uint16_t>(offset - (!from_row_top ? row_scan()
                                                 : rest != 0   ? rest
                                                               : cell_height));
        set_scroll_registers(NO_PANNING, row_scan());
        if (from_row_top) show_top_rows();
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

static void show_scrolling_page(FarPointer page, uint8_t rows, const PageLook& look)
{
    const uint8_t cell_height = (look.flags & LOOK_OWN_FONT) != 0 ? look.font_height : TEXT_ROW_SCAN_LINES;
    const uint16_t page_step = static_cast<uint16_t>(program_data.screen_rows * cell_height);
    clear_screen();
    wait_retrace_start();
    copy_rows(page, program_data.screen_rows);
    ScrollingPage view{page, 0, static_cast<uint16_t>(rows * cell_height - page_step), cell_height};

    while (!leave_key_held()) {
        wait_retrace_start();
        if (repeat_delay != 0) {
            --repeat_delay;
            continue;
        }
        if (key_held(SC_DOWN) && !key_held(SC_UP) && view.offset < view.max_offset) view.step_down();
        if (key_held(SC_UP) && !key_held(SC_DOWN) && view.offset > 0) view.step_up();
        if (key_held(SC_PGUP) && view.offset > 0) {
            view.jump_to(view.offset > page_step ? static_cast<uint16_t>(view.offset - page_step) : 0);
        }
        if (key_held(SC_PGDN) && view.offset < view.max_offset) {
            const uint16_t target = static_cast<uint16_t>(view.offset + page_step);
            view.jump_to(target < view.max_offset ? target : view.max_offset);
        }
        if (key_held(SC_HOME) && view.offset > 0) view.jump_to(0);
        if (key_held(SC_END) && view.offset < view.max_offset) view.jump_to(view.max_offset);
    }
    wait_leave_keys_released();
    wait_in_retrace();
    set_scroll_registers(NO_PANNING, 0);
}

void view_page(FarPointer page, uint8_t rows, const PageLook& look)
{
    wait_retrace_start();
    if ((look.flags & LOOK_OWN_PALETTE) != 0) {
        load_palette(look.palette);
    } else {
        set_color5(STANDARD_MAGENTA_RED, 0, STANDARD_MAGENTA_BLUE);
    }
    if (rows <= program_data.screen_rows) {
        show_still_page(page, rows);
    } else {
        show_scrolling_page(page, rows, look);
    }
}

// A page's own font and dot width go on before its rows are drawn; its
// palette with the page's first frame.
static void put_on_page_look(const PageLook& look)
{
    if ((look.flags & LOOK_OWN_FONT) != 0)
        load_font(look.font, look.font_height, (look.flags & LOOK_512_GLYPHS) != 0 ? 512 : 256);
    if ((look.flags & LOOK_8_DOTS) != 0 && vga_present()) set_8_dot_characters();
}

void open_page_on_enter(uint8_t current)
{
    if (!key_held(SC_ENTER)) return;
    while (key_held(SC_ENTER)) {
    }
    const ContentFacts& facts = content_facts_shown();
    const PageLook& look = page_look(current);
    if (facts.lines_50.has(current)) set_text_mode_50();
    put_on_page_look(look);
    if (facts.ice_colours.has(current)) bios_set_blink(false);
    view_page(menu_item(current).page, menu_item(current).rows, look);
    if (facts.ice_colours.has(current)) bios_set_blink(true);
    // A mode set takes the page's look off: the ROM font, the default
    // palette, 9-dot characters. The bar's colour goes back after it.
    if (look.flags != 0) reset_text_mode_25();
    set_color5(0, pulse_level, 0);
    set_text_mode_25();
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    wait_retrace_start();
    show_screen(menu_screen_shown());
    paint_entry(current, ATTR_BAR);
    repeat_delay = REPEAT_FRAMES;
}

} // namespace cellview
