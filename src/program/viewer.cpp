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

// Where the rows of a page come from: its image in memory, or the page
// file, read into the row buffer a buffer's worth of rows at a time when
// the rows to be shown are not held there.
struct PageRows {
    FarPointer page;
    uint16_t rows;
    uint16_t columns;
    bool in_file;
    uint32_t file_offset;
    uint16_t held_first; // the rows the buffer holds
    uint16_t held_count;

    // The `shown` rows from `top` in memory, at `from`; false when the page
    // file cannot give them.
    bool rows_at(uint16_t top, uint16_t shown, FarPointer& from)
    {
        if (!in_file) {
            from = image_row(page, top, columns);
            return true;
        }
        const ContentFacts& facts = content_facts_shown();
        if (top < held_first || top + shown > held_first + held_count) {
            // Going down the buffer starts at the top row; going up it ends
            // at the last row shown, so that the next steps find theirs held.
            const uint32_t row_bytes = columns * 2u;
            const uint16_t room = static_cast<uint16_t>(facts.row_buffer_bytes / row_bytes);
            const uint16_t end = static_cast<uint16_t>(top + shown);
            uint16_t first = top;
            if (top < held_first) first = end > room ? static_cast<uint16_t>(end - room) : 0;
            const uint16_t count = static_cast<uint16_t>(rows - first < room ? rows - first : room);
            held_count = 0;
            if (!page_file_read(file_offset + first * row_bytes, facts.row_buffer,
                                static_cast<uint16_t>(count * row_bytes)))
                return false;
            held_first = first;
            held_count = count;
        }
        from = image_row(facts.row_buffer, static_cast<uint16_t>(top - held_first), columns);
        return true;
    }
};

static PageRows rows_of(const MenuItem& item)
{
    return PageRows{item.page, item.rows, item.columns, item.source == PAGE_IN_FILE, item.file_offset, 0, 0};
}

// Copies the rows from `top` that the screen shows; false when they could
// not be read.
static bool show_rows(PageRows& page, uint16_t top)
{
    const uint16_t left = static_cast<uint16_t>(page.rows - top);
    const uint16_t shown = left < program_data.screen_rows ? left : program_data.screen_rows;
    FarPointer from{0, 0};
    if (!page.rows_at(top, shown, from)) return false;
    copy_rows(from, shown, page.columns);
    return true;
}

// The position of one page on the screen: scrolled down by `offset` scan
// lines and, on a page wider than the screen, panned right by `pan` half
// cells. Each scroll step moves half a row (for an odd cell height the
// larger half first); the registers are written as soon as a retrace is
// under way, and the rows from the new top row are copied right after
// when it changes.
struct PageView {
    PageRows page;
    uint8_t cell_height;
    uint32_t offset;
    uint32_t max_offset;
    uint16_t pan;
    uint16_t max_pan;
    bool unreadable;       // a read of the page file failed: the page is left
    bool at_retrace_start; // a step has already waited for this pass's retrace

    uint16_t row_scan() const { return static_cast<uint16_t>(offset % cell_height); }

    void show_top_rows()
    {
        if (!show_rows(page, static_cast<uint16_t>(offset / cell_height))) unreadable = true;
    }

    // The part of a row the first step down from its top moves.
    uint16_t first_half() const { return static_cast<uint16_t>((cell_height + 1) / 2); }

    uint8_t pel_panning() const { return pan % 2 != 0 ? HALF_CELL_PANNING : NO_PANNING; }

    void step_down()
    {
        wait_in_retrace();
        offset += row_scan() == 0 ? first_half() : cell_height - row_scan();
        set_scroll_registers(pel_panning(), row_scan());
        if (row_scan() == 0) show_top_rows();
        wait_retrace_end();
    }

    void step_up()
    {
        wait_in_retrace();
        const bool from_row_top = row_scan() == 0;
        const uint16_t rest = static_cast<uint16_t>(cell_height - first_half());
        offset -= !from_row_top ? row_scan() : rest != 0 ? rest : cell_height;
        set_scroll_registers(pel_panning(), row_scan());
        if (from_row_top) show_top_rows();
        wait_retrace_end();
    }

    // Half a cell left or right: the start address takes the whole cells,
    // the pel panning the half. A VGA takes the start address as a retrace
    // begins and the pel panning as it ends, so the start address is
    // written while the picture is displayed and the panning in the retrace
    // that follows: both move the picture in the same frame. The step ends
    // at the start of that retrace, where the next pass begins.
    void step_sideways(bool right)
    {
        pan = static_cast<uint16_t>(right ? pan + 1 : pan - 1);
        wait_display_active();
        set_start_address(pan / 2);
        wait_retrace_start();
        set_scroll_registers(pel_panning(), row_scan());
        at_retrace_start = true;
    }

    // A jump runs its steps back to back, one a frame, reading no keys.
    void jump_to(uint32_t target)
    {
        while (offset > target && !unreadable)
            step_up();
        while (offset < target && !unreadable)
            step_down();
        repeat_delay = REPEAT_FRAMES;
    }
};

static void wait_leave_key_tapped()
{
    while (!leave_key_held()) {
    }
    wait_leave_keys_released();
}

// In place of a page that could not be read: a line in the middle of the
// 80x25 screen, until Enter or Esc.
static void say_page_unreadable()
{
    static const char MESSAGE[] =
        "This page could not be read from the disk. Enter or Esc: back to the menu.";
    constexpr uint8_t MESSAGE_ROW = 12;
    constexpr uint8_t MESSAGE_ATTRIBUTE = 0x4F; // bright white on red
    clear_screen();
    for (uint16_t i = 0; MESSAGE[i] != 0; ++i) {
        const uint16_t cell = static_cast<uint16_t>(MESSAGE_ROW * TEXT_COLUMNS + 2 + i);
        far_write_byte(far_add(video_memory, static_cast<uint16_t>(cell * 2)),
                       static_cast<uint8_t>(MESSAGE[i]));
        far_write_byte(far_add(video_memory, static_cast<uint16_t>(cell * 2 + 1)), MESSAGE_ATTRIBUTE);
    }
    wait_leave_key_tapped();
}

static void show_still_page(PageRows page)
{
    clear_screen();
    if (!show_rows(page, 0)) {
        say_page_unreadable();
        return;
    }
    wait_leave_key_tapped();
}

// A page that scrolls, pans, or both, one pass a frame.
static void show_moving_page(PageRows page, const PageLook& look)
{
    const bool wide = page.columns > TEXT_COLUMNS;
    const uint8_t cell_height = (look.flags & LOOK_OWN_FONT) != 0 ? look.font_height : TEXT_ROW_SCAN_LINES;
    const uint32_t page_step = static_cast<uint32_t>(program_data.screen_rows) * cell_height;
    clear_screen();
    wait_retrace_start();
    if (wide) set_line_cells(page.columns);
    PageView view{page, cell_height, 0, 0, 0, 0, false, false};
    if (page.rows > program_data.screen_rows)
        view.max_offset = static_cast<uint32_t>(page.rows) * cell_height - page_step;
    if (wide) view.max_pan = static_cast<uint16_t>((page.columns - TEXT_COLUMNS) * 2);
    view.show_top_rows();

    while (!leave_key_held() && !view.unreadable) {
        if (!view.at_retrace_start) wait_retrace_start();
        view.at_retrace_start = false;
        if (repeat_delay != 0) {
            --repeat_delay;
            continue;
        }
        if (key_held(SC_DOWN) && !key_held(SC_UP) && view.offset < view.max_offset) view.step_down();
        if (key_held(SC_UP) && !key_held(SC_DOWN) && view.offset > 0) view.step_up();
        if (key_held(SC_PGUP) && view.offset > 0)
            view.jump_to(view.offset > page_step ? view.offset - page_step : 0);
        if (key_held(SC_PGDN) && view.offset < view.max_offset) {
            const uint32_t target = view.offset + page_step;
            view.jump_to(target < view.max_offset ? target : view.max_offset);
        }
        if (key_held(SC_HOME) && view.offset > 0) view.jump_to(0);
        if (key_held(SC_END) && view.offset < view.max_offset) view.jump_to(view.max_offset);
        if (key_held(SC_RIGHT) && !key_held(SC_LEFT) && view.pan < view.max_pan) view.step_sideways(true);
        if (key_held(SC_LEFT) && !key_held(SC_RIGHT) && view.pan > 0) view.step_sideways(false);
    }
    if (!view.unreadable) wait_leave_keys_released();
    wait_in_retrace();
    set_scroll_registers(NO_PANNING, 0);
    if (wide) {
        set_start_address(0);
        set_line_cells(TEXT_COLUMNS);
    }
    if (view.unreadable) say_page_unreadable();
}

static void view_page(PageRows page, const PageLook& look)
{
    wait_retrace_start();
    if ((look.flags & LOOK_OWN_PALETTE) != 0) {
        load_palette(look.palette);
    } else {
        set_color5(STANDARD_MAGENTA_RED, 0, STANDARD_MAGENTA_BLUE);
    }
    if (page.rows <= program_data.screen_rows && page.columns <= TEXT_COLUMNS) {
        show_still_page(page);
    } else {
        show_moving_page(page, look);
    }
}

void view_page(FarPointer page, uint16_t rows, const PageLook& look, uint16_t columns)
{
    view_page(PageRows{page, rows, columns, false, 0, 0, 0}, look);
}

// A page's own font and dot width go on before its rows are drawn; its
// palette with the page's first frame.
static void put_on_page_look(const PageLook& look)
{
    if ((look.flags & LOOK_OWN_FONT) != 0)
        load_font(look.font, look.font_height, (look.flags & LOOK_512_GLYPHS) != 0 ? 512 : 256);
    if ((look.flags & LOOK_8_DOTS) != 0 && vga_present()) set_8_dot_characters();
}

void open_page_on_enter(uint16_t current)
{
    if (!key_held(SC_ENTER)) return;
    while (key_held(SC_ENTER)) {
    }
    const ContentFacts& facts = content_facts_shown();
    const PageLook& look = page_look(current);
    if (facts.lines_50.has(current)) set_text_mode_50();
    put_on_page_look(look);
    if (facts.ice_colours.has(current)) bios_set_blink(false);
    view_page(rows_of(menu_item(current)), look);
    if (facts.ice_colours.has(current)) bios_set_blink(true);
    // A mode set takes the page's look off: the ROM font, the default
    // palette, 9-dot characters. The bar's colour goes back after it.
    if (look.flags != 0) reset_text_mode_25();
    set_color5(0, pulse_level, 0);
    set_text_mode_25();
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    wait_retrace_start();
    show_screen(menu_screen_of(current));
    paint_entry(current, ATTR_BAR);
    repeat_delay = REPEAT_FRAMES;
}

} // namespace cellview
