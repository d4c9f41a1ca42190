// The BIOS video services (interrupt 10h) and the BIOS data area.
#include "platform/dos/far_memory.h"
#include "platform/platform.h"

namespace cellview {

namespace {

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;

struct VideoRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

uint16_t function(uint8_t ah, uint8_t al)
{
    return static_cast<uint16_t>(ah << 8 | al);
}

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
                 "int $0x10\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "esi", "edi", "cc", "memory");
    return VideoRegisters{static_cast<uint16_t>(ax), static_cast<uint16_t>(bx), static_cast<uint16_t>(cx),
                          static_cast<uint16_t>(dx)};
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
    video_interrupt({function(0x00, mode), 0, 0, 0});
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line)
{
    video_interrupt({function(0x01, 0), 0, function(start_line, end_line), 0});
}

void bios_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    video_interrupt({function(0x02, 0), function(page, 0), 0, function(row, column)});
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right)
{
    video_interrupt(
        {function(0x06, lines), function(attribute, 0), function(top, left), function(bottom, right)});
}

uint8_t bios_read_attribute_at_cursor(uint8_t page)
{
    return high_byte(video_interrupt({function(0x08, 0), function(page, 0), 0, 0}).ax);
}

VideoModeInfo bios_get_video_mode()
{
    const uint16_t ax = video_interrupt({function(0x0F, 0), 0, 0, 0}).ax;
    return VideoModeInfo{low_byte(ax), high_byte(ax)};
}

void bios_set_blink(bool blink)
{
    video_interrupt({function(0x10, 0x03), static_cast<uint16_t>(blink ? 1 : 0), 0, 0});
}

void bios_load_rom_8x8_font(uint8_t block)
{
    video_interrupt({function(0x11, 0x12), block, 0, 0});
}

void bios_select_alternate_print_screen()
{
    video_interrupt({function(0x12, 0x00), 0x20, 0, 0});
}

uint8_t bios_ega_information()
{
    return low_byte(video_interrupt({function(0x12, 0x00), 0x10, 0, 0}).bx);
}

uint8_t bios_display_combination()
{
    return low_byte(video_interrupt({function(0x1A, 0x00), 0, 0, 0}).ax);
}

uint8_t bios_data_read(uint16_t offset)
{
    return dos::far_read_byte(FarPointer{offset, BIOS_DATA_SEGMENT});
}

void bios_data_write(uint16_t offset, uint8_t value)
{
    far_write_byte(FarPointer{offset, BIOS_DATA_SEGMENT}, value);
}

} // namespace cellview
