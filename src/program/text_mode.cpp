// Choosing between 80x25 and 80x50 colour text, clearing, and the cursor.
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

constexpr uint8_t ROWS_80X25_MINUS_ONE = TEXT_ROWS - 1;
constexpr uint8_t CURSOR_EGA_8X8_END = 0;
constexpr uint8_t FONT_BLOCK_0 = 0;

static bool ega_or_vga_present()
{
    return bios_ega_information() != EGA_INFORMATION_NOT_PRESENT;
}

bool vga_present()
{
    return bios_display_combination() == DISPLAY_COMBINATION_SUPPORTED;
}

static bool is_80_column_text(uint8_t mode)
{
    return mode == VIDEO_MODE_COLOR_TEXT_80 || mode == VIDEO_MODE_GREY_TEXT_80;
}

// Modes 2 and 3 count as many-row text when the BIOS row count says so; the
// row count byte is only kept by an EGA or a VGA.
static bool many_row_text(uint8_t mode)
{
    // An 80x50 screen stores 49 in the row count byte, which differs from 24, so it counts as
    // many-row text though its mode number is still 3.
    return is_80_column_text(mode) && ega_or_vga_present() &&
           bios_data_read(BDA_ROWS_MINUS_ONE) != ROWS_80X25_MINUS_ONE;
}

void record_screen_extent()
{
    const VideoModeInfo info = bios_get_video_mode();
    program_data.screen_columns = info.columns;
    // The BIOS byte holds the last row's index, so 49 gives 50 rows.
    program_data.screen_rows =
        many_row_text(info.mode) ? static_cast<uint8_t>(bios_data_read(BDA_ROWS_MINUS_ONE) + 1) : TEXT_ROWS;
}

void capture_startup_screen()
{
    constexpr uint8_t DISPLAY_PAGE_0 = 0;
    constexpr uint8_t BLINK_BIT = 0x80;
    // Bit 7 is dropped so that clear_screen, which fills with this attribute, never leaves
    // blinking cells: 0x87 becomes 0x07.
    startup_attribute = static_cast<uint8_t>(bios_read_attribute_at_cursor(DISPLAY_PAGE_0) & ~BLINK_BIT);
    record_screen_extent();
}

void set_text_mode_25()
{
    const VideoModeInfo info = bios_get_video_mode();
    const bool already_80x25 = info.mode == VIDEO_MODE_COLOR_TEXT_80 && !many_row_text(info.mode);
    if (already_80x25) {
        // No mode is set here, so a font or palette loaded earlier would stay; open_page_on_enter
        // calls reset_text_mode_25 first for pages with a look of their own.
        record_screen_extent();
    } else {
        reset_text_mode_25();
    }
}

void reset_text_mode_25()
{
    if (!vga_present()) {
        // Undoes the bit set_text_mode_50 sets on an EGA and keeps the byte's other bits.
        bios_data_write(BDA_VIDEO_CONTROL, static_cast<uint8_t>(bios_data_read(BDA_VIDEO_CONTROL) &
                                                                ~VIDEO_CONTROL_CURSOR_EMULATION_OFF));
    }
    set_cursor_shape(CURSOR_NORMAL_START, CURSOR_NORMAL_END);
    bios_set_video_mode(VIDEO_MODE_COLOR_TEXT_80);
    record_screen_extent();
}

// Relies on the display being in 80x25 colour text, as the menu always is.
void set_text_mode_50()
{
    if (!ega_or_vga_present()) return;
    // The BIOS recomputes its row count for the 8-line font, 400 / 8 = 50 on a VGA, so the extent
    // is recorded only after this call.
    bios_load_rom_8x8_font(FONT_BLOCK_0);
    bios_select_alternate_print_screen();
    if (!vga_present()) {
        // Emulation goes off before the shape is set, or the BIOS could rescale the cursor lines.
        bios_data_write(BDA_VIDEO_CONTROL, static_cast<uint8_t>(bios_data_read(BDA_VIDEO_CONTROL) |
                                                                VIDEO_CONTROL_CURSOR_EMULATION_OFF));
        set_cursor_shape(CURSOR_NORMAL_START, CURSOR_EGA_8X8_END);
    }
    record_screen_extent();
}

void clear_screen()
{
    constexpr uint8_t BLANK_WHOLE_WINDOW = 0;
    // A line count of 0 blanks the window instead of scrolling it. The corners are inclusive, 24
    // and 79 for 80x25, and come from the last recorded extent.
    bios_scroll_up(BLANK_WHOLE_WINDOW, startup_attribute, 0, 0,
                   static_cast<uint8_t>(program_data.screen_rows - 1),
                   static_cast<uint8_t>(program_data.screen_columns - 1));
    bios_set_cursor_position(0, 0, 0);
}

void set_cursor_shape(uint8_t start, uint8_t end)
{
    bios_set_cursor_shape(start, end);
}

} // namespace cellview
