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

// The most a pass reads of the page file once the page is open: a disk
// sector, or one row of a page wider than 256 columns.
constexpr uint16_t READ_AHEAD_BYTES = 512;

// Where the rows of a page come from: its image in memory, or the page
// file through the row buffer. The buffer is a ring of `room` rows, row r
// of the page in slot r % room, holding one run of rows about those the
// screen shows. Opening the page reads its first screen; after that each
// pass of the viewer reads a few more rows at the end the run falls short
// at, so that the row a step brings onto the screen is already held and no
// step waits for more than a small read.
struct PageRows {
    FarPointer page;
    uint16_t rows;
    uint16_t columns;
    bool in_file;
    uint32_t file_offset;
    uint16_t room;       // rows the row buffer holds
    uint16_t held_first; // the run held: rows held_first to held_end - 1
    uint16_t held_end;
    bool read_failed; // the page file gave no more: only the run held is shown

    uint16_t row_bytes() const { return static_cast<uint16_t>(columns * 2u); }

    uint16_t shown_from(uint16_t top) const
    {
        const uint16_t left = static_cast<uint16_t>(rows - top);
        return left < program_data.screen_rows ? left : program_data.screen_rows;
    }

    FarPointer slot(uint16_t row) const
    {
        return image_row(content_facts_shown().row_buffer, row % room, columns);
    }

    // Rows `first` to `end` - 1 into their slots: in two reads where they
    // go on past the buffer's end. A read that fails ends all reading.
    bool read(uint16_t first, uint16_t end)
    {
        while (first < end) {
            const uint16_t to_ring_end = static_cast<uint16_t>(room - first % room);
            const uint16_t count =
                end - first < to_ring_end ? static_cast<uint16_t>(end - first) : to_ring_end;
            if (!page_file_read(file_offset + uint32_t{first} * row_bytes(), slot(first),
                                static_cast<uint16_t>(count * row_bytes()))) {
                read_failed = true;
                return false;
            }
            first = static_cast<uint16_t>(first + count);
        }
        return true;
    }

    // Makes sure the rows from `top` that the screen shows are at hand,
    // reading them at once where they are not: the first screen when the
    // page opens, and every screen of a page whose screen fills the buffer,
    // which leaves no room to read ahead. False when the page file cannot
    // give them.
    bool hold(uint16_t top)
    {
        const uint16_t end = static_cast<uint16_t>(top + shown_from(top));
        if (!in_file || (top >= held_first && end <= held_end)) return true;
        held_first = held_end = top;
        if (read_failed || !read(top, end)) return false;
        held_end = end;
        return true;
    }

    // Copies the rows from `top` that the screen shows; false when the page
    // file cannot give them.
    bool show(uint16_t top)
    {
        const uint16_t shown = shown_from(top);
        if (!in_file) {
            copy_rows(image_row(page, top, columns), shown, columns);
            return true;
        }
        if (!hold(top)) return false;
        // To the buffer's end, then on from its start.
        const uint16_t to_ring_end = static_cast<uint16_t>(room - top % room);
        const uint16_t first_part = shown < to_ring_end ? shown : to_ring_end;
        copy_rows(slot(top), first_part, columns);
        if (first_part < shown)
            copy_rows(slot(static_cast<uint16_t>(top + first_part)),
                      static_cast<uint16_t>(shown - first_part), columns, first_part);
        return true;
    }

    // One pass's reading with the screen at `top`: the run to be held is
    // the screen's rows and as many above as below them that the buffer
    // has room for (more on one side where the page ends on the other).
    // Rows below the run are read first, then rows above; the slots they
    // take are given up by the run's other end first.
    void read_ahead(uint16_t top)
    {
        if (!in_file || read_failed) return;
        const uint16_t shown = shown_from(top);
        const uint16_t margin = room > shown ? static_cast<uint16_t>((room - shown) / 2) : 0;
        uint16_t want_first = top > margin ? static_cast<uint16_t>(top - margin) : 0;
        if (rows - want_first < room) want_first = rows > room ? static_cast<uint16_t>(rows - room) : 0;
        const uint16_t want_end = rows - want_first < room ? rows : static_cast<uint16_t>(want_first + room);
        const uint16_t most =
            row_bytes() < READ_AHEAD_BYTES ? static_cast<uint16_t>(READ_AHEAD_BYTES / row_bytes()) : 1;
        if (held_end < want_end) {
            const uint16_t end =
                want_end - held_end < most ? want_end : static_cast<uint16_t>(held_end + most);
            if (end - held_first > room) held_first = static_cast<uint16_t>(end - room);
            if (read(held_end, end)) held_end = end;
        } else if (held_first > want_first) {
            const uint16_t first =
                held_first - want_first < most ? want_first : static_cast<uint16_t>(held_first - most);
            if (held_end - first > room) held_end = static_cast<uint16_t>(first + room);
            if (read(first, held_first)) held_first = first;
        }
    }
};

static PageRows rows_of(const MenuItem& item)
{
    const bool in_file = item.source == PAGE_IN_FILE;
    const uint16_t room =
        in_file ? static_cast<uint16_t>(content_facts_shown().row_buffer_bytes / (item.columns * 2u)) : 0;
    return PageRows{item.page, item.rows, item.columns, in_file, item.file_offset, room, 0, 0, false};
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

    uint16_t top_row() const { return static_cast<uint16_t>(offset / cell_height); }

    void show_top_rows()
    {
        if (!page.show(top_row())) unreadable = true;
    }

    // Done in the part of a pass when the picture is displayed, after the
    // registers and rows of the frame are in place.
    void read_ahead() { page.read_ahead(top_row()); }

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
        read_ahead();
        wait_retrace_start();
        set_scroll_registers(pel_panning(), row_scan());
        at_retrace_start = true;
    }

    // A jump runs its steps back to back, one a frame, reading no keys.
    void jump_to(uint32_t target)
    {
        while (offset > target && !unreadable) {
            step_up();
            read_ahead();
        }
        while (offset < target && !unreadable) {
            step_down();
            read_ahead();
        }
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
    if (!page.show(0)) {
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
    // The first screen's rows are read before the retrace they are shown in.
    PageView view{page, cell_height, 0, 0, 0, 0, false, false};
    view.unreadable = !view.page.hold(0);
    wait_retrace_start();
    if (wide) set_line_cells(page.columns);
    if (page.rows > program_data.screen_rows)
        view.max_offset = static_cast<uint32_t>(page.rows) * cell_height - page_step;
    if (wide) view.max_pan = static_cast<uint16_t>((page.columns - TEXT_COLUMNS) * 2);
    if (!view.unreadable) view.show_top_rows();

    while (!leave_key_held() && !view.unreadable) {
        if (!view.at_retrace_start) wait_retrace_start();
        view.at_retrace_start = false;
        if (repeat_delay != 0) {
            --repeat_delay;
            view.read_ahead();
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
        // A pass that panned has read in its displayed part and ends as a
        // retrace begins, where the next pass's registers are due.
        if (!view.at_retrace_start) view.read_ahead();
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
    view_page(PageRows{page, rows, columns, false, 0, 0, 0, 0, false}, look);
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
