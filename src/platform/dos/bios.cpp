// The BIOS video services (interrupt 10h) and the BIOS data area.
#include "platform/platform.h"
#include "platform/video_calls.h"

namespace cellview {

namespace {

// Some video BIOSes change BP, DS or ES during a call (scrolling a window is
// the best known case), and a BIOS written for a 386 may leave the high
// halves of the 32-bit registers changed; the compiled code keeps values in
// EBX, ESI, EDI and EBP across calls, so all of them are put back here.
VideoRegisters video_interrupt(VideoRegisters in)
{
    uint32_t ax = in.ax;
    uint32_t bx = in.bx;
    uint32_t cx = in.cx;
    uint32_t dx = in.dx;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "int %[vector]\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 : [vector] "i"(VIDEO_VECTOR)
                 : "esi", "edi", "cc", "memory");
    return VideoRegisters{static_cast<uint16_t>(ax), static_cast<uint16_t>(bx), static_cast<uint16_t>(cx),
                          static_cast<uint16_t>(dx)};
}

// The same with ES:BP pointing at `far`, for the font load. SI and DI carry
// the pointer in; the BIOS may change them, so they are outputs too.
void video_interrupt_with_pointer(VideoRegisters in, FarPointer far)
{
    uint32_t ax = in.ax;
    uint32_t bx = in.bx;
    uint32_t cx = in.cx;
    uint32_t dx = in.dx;
    uint32_t segment = far.segment;
    uint32_t offset = far.offset;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%si, %%es\n\t"
                 "movw %%di, %%bp\n\t"
                 "int $0x10\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(segment), "+D"(offset)
                 :
                 : "cc", "memory");
}

uint8_t high_byte(uint16_t value)
{
    return static_cast<uint8_t>(value >> 8);
}

uint8_t low_byte(uint16_t value)
{
    return static_cast<uint8_t>(value);
}

} // namespace

void bios_set_video_mode(uint8_t mode)
{
    video_interrupt(video_call::set_mode(mode));
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line)
{
    video_interrupt(video_call::set_cursor_shape(start_line, end_line));
}

void bios_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    video_interrupt(video_call::set_cursor_position(page, row, column));
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right)
{
    video_interrupt(video_call::scroll_up(lines, attribute, top, left, bottom, right));
}

uint8_t bios_read_attribute_at_cursor(uint8_t page)
{
    return high_byte(video_interrupt(video_call::read_character_and_attribute(page)).ax);
}

VideoModeInfo bios_get_video_mode()
{
    const uint16_t ax = video_interrupt(video_call::get_mode()).ax;
    return VideoModeInfo{low_byte(ax), high_byte(ax)};
}

void bios_set_blink(bool blink)
{
    video_interrupt(video_call::select_blink(blink));
}

void bios_load_rom_8x8_font(uint8_t block)
{
    video_interrupt(video_call::load_rom_8x8_font(block));
}

void bios_load_font(FarPointer glyphs, uint16_t count, uint16_t first, uint8_t height, uint8_t block,
                    bool set_height)
{
    video_interrupt_with_pointer(video_call::load_font(count, first, height, block, set_height), glyphs);
}

void bios_set_character_maps(uint8_t block_specifier)
{
    video_interrupt(video_call::set_character_maps(block_specifier));
}

void bios_select_alternate_print_screen()
{
    video_interrupt(video_call::select_alternate_print_screen());
}

uint8_t bios_ega_information()
{
    return low_byte(video_interrupt(video_call::ega_information()).bx);
}

uint8_t bios_display_combination()
{
    return low_byte(video_interrupt(video_call::display_combination()).ax);
}

uint8_t bios_data_read(uint16_t offset)
{
    return far_read_byte(FarPointer{offset, BIOS_DATA_SEGMENT});
}

void bios_data_write(uint16_t offset, uint8_t value)
{
    far_write_byte(FarPointer{offset, BIOS_DATA_SEGMENT}, value);
}

} // namespace cellview
