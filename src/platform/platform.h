// The program's one seam to the PC: every port, BIOS call, DOS call and
// far-memory access the viewer makes goes through these functions.
//
// Two back ends implement them: `dos/` drives a real PC from 16-bit real
// mode, `sim/` forwards each call to the simulated PC of the host build.
// This header is freestanding so that it compiles for both.
#pragma once

#include <stdint.h>

namespace cellview {

// A real-mode address: 16-bit offset, then 16-bit segment, as stored in an
// interrupt vector or a far pointer field.
struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

constexpr FarPointer far_add(FarPointer base, uint16_t bytes)
{
    return FarPointer{static_cast<uint16_t>(base.offset + bytes), base.segment};
}

// ---- I/O ports -------------------------------------------------------------
constexpr uint16_t PIC1_COMMAND = 0x20;           // first interrupt controller
constexpr uint16_t KEYBOARD_DATA = 0x60;          // scan code of the last key event
constexpr uint16_t SYSTEM_CONTROL_B = 0x61;       // bit 7 pulsed: keyboard acknowledge
constexpr uint16_t VGA_ATTRIBUTE_CONTROL = 0x3C0; // alternates index / value
constexpr uint16_t VGA_MISC_OUTPUT_WRITE = 0x3C2; // bits 3-2: the dot clock
constexpr uint16_t VGA_SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t VGA_SEQUENCER_DATA = 0x3C5;
constexpr uint16_t VGA_MISC_OUTPUT_READ = 0x3CC;
constexpr uint16_t VGA_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t VGA_DAC_DATA = 0x3C9; // red, green, blue, then the next register
constexpr uint16_t VGA_CRTC_INDEX = 0x3D4;
constexpr uint16_t VGA_INPUT_STATUS = 0x3DA; // read: status; also resets 3C0h to index

constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;
constexpr uint8_t KEYBOARD_ACKNOWLEDGE_BIT = 0x80;
constexpr uint8_t VGA_STATUS_VERTICAL_RETRACE = 0x08;
constexpr uint8_t ATTRIBUTE_PALETTE_ADDRESS_SOURCE = 0x20; // index bit: display enabled
constexpr uint8_t ATTRIBUTE_HORIZONTAL_PEL_PANNING = 0x13;
constexpr uint8_t CRTC_PRESET_ROW_SCAN = 0x08;
constexpr uint8_t CRTC_VERTICAL_DISPLAY_END = 0x12; // low 8 bits of the last displayed line
constexpr uint8_t SEQUENCER_RESET = 0x00;
constexpr uint8_t SEQUENCER_SYNCHRONOUS_RESET = 0x01; // held while the dot clock changes
constexpr uint8_t SEQUENCER_RUNNING = 0x03;
constexpr uint8_t SEQUENCER_CLOCKING_MODE = 0x01;
constexpr uint8_t CLOCKING_8_DOTS = 0x01;        // bit 0: 8-dot characters, else 9
constexpr uint8_t MISC_CLOCK_SELECT_BITS = 0x0C; // 00b: 25 MHz, for 640 dots; 01b: 28 MHz, for 720

uint8_t port_read(uint16_t port);
void port_write(uint16_t port, uint8_t value);
// One 16-bit OUT: low byte to `port`, high byte to `port + 1`.
void port_write16(uint16_t port, uint16_t value);

// ---- BIOS video services (interrupt 10h) -----------------------------------
// Both back ends take the register image of each call from video_calls.h.
constexpr uint8_t VIDEO_MODE_COLOR_TEXT_80 = 0x03;
constexpr uint8_t VIDEO_MODE_GREY_TEXT_80 = 0x02;
constexpr uint8_t VIDEO_MODE_MONOCHROME_TEXT_80 = 0x07;
constexpr uint8_t VIDEO_MODE_NUMBER_BITS = 0x7F;        // AL of function 0Fh; bit 7: memory kept
constexpr uint8_t EGA_INFO_NOT_PRESENT = 0x10;          // BL unchanged by function 12h/10h
constexpr uint8_t DISPLAY_COMBINATION_SUPPORTED = 0x1A; // AL returned by function 1Ah/00h on a VGA

struct VideoModeInfo {
    uint8_t mode;    // AL of function 0Fh
    uint8_t columns; // AH of function 0Fh
};

void bios_set_video_mode(uint8_t mode);                                   // AH=00h
void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line);         // AH=01h
void bios_set_cursor_position(uint8_t page, uint8_t row, uint8_t column); // AH=02h
// AH=06h: scroll the window up by `lines`; 0 blanks it in `attribute`.
void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right);
uint8_t bios_read_attribute_at_cursor(uint8_t page); // AH=08h, the AH it returns
VideoModeInfo bios_get_video_mode();                 // AH=0Fh
void bios_set_blink(bool blink);                     // AX=1003h: BL=1 blink, BL=0 bright backgrounds
void bios_load_rom_8x8_font(uint8_t block);          // AX=1112h
// AX=1110h (or 1100h without `set_height`): `count` glyphs of `height` lines
// from `glyphs` (ES:BP) into font block `block` from character `first`; with
// `set_height` the cells become `height` lines and the rows as many as the
// mode's scan lines hold.
void bios_load_font(FarPointer glyphs, uint16_t count, uint16_t first, uint8_t height, uint8_t block,
                    bool set_height);
void bios_set_character_maps(uint8_t block_specifier); // AX=1103h: the character map select
void bios_select_alternate_print_screen();             // AX=1200h, BL=20h
uint8_t bios_ega_information();                        // AH=12h, BL=10h; returns BL
uint8_t bios_display_combination();                    // AX=1A00h; returns AL

// ---- BIOS data area (segment 0040h) ----------------------------------------
constexpr uint16_t BDA_EQUIPMENT_LIST = 0x10; // 0040:0010 bits 5-4: the display at start
constexpr uint8_t EQUIPMENT_DISPLAY_BITS = 0x30;
constexpr uint8_t EQUIPMENT_DISPLAY_MONOCHROME = 0x30; // 80x25 on a monochrome adapter
constexpr uint16_t BDA_ROWS_MINUS_ONE = 0x84;          // 0040:0084 text rows minus one
constexpr uint16_t BDA_VIDEO_CONTROL = 0x87;           // 0040:0087 bit 0: cursor emulation off
constexpr uint8_t VIDEO_CONTROL_CURSOR_EMULATION_OFF = 0x01;

uint8_t bios_data_read(uint16_t offset);
void bios_data_write(uint16_t offset, uint8_t value);

// ---- DOS services (interrupt 21h) ------------------------------------------
constexpr uint8_t KEYBOARD_VECTOR = 0x09;

FarPointer dos_get_vector(uint8_t vector);               // AH=35h
void dos_set_vector(uint8_t vector, FarPointer handler); // AH=25h
// AH=40h to handle 1: `length` bytes of `text` on standard output.
void dos_write_standard_output(const char* text, uint16_t length);

// The address of the keyboard interrupt entry, which saves the registers,
// calls `keyboard_handler` and returns with IRET.
FarPointer keyboard_interrupt_entry();

// ---- Far memory --------------------------------------------------------------
// Copies `words` 16-bit words, ascending, from `source` to `destination`.
void far_copy_words(FarPointer destination, FarPointer source, uint16_t words);
void far_write_byte(FarPointer destination, uint8_t value);
uint8_t far_read_byte(FarPointer source);

// ---- Where the images are -----------------------------------------------------
// The menu and the fourteen pages are stored back to back from paragraph 0 of
// CONTENT_SEGMENT, each a whole number of 160-byte rows (10 paragraphs).
#if defined(CELLVIEW_REAL_MODE)
// They are the first paragraphs of the load module; the DOS loader adds the
// load segment to every segment word that names them.
constexpr uint16_t CONTENT_SEGMENT = 0x0000;
#else
// The simulated process start loads them here.
constexpr uint16_t CONTENT_SEGMENT = 0x2000;
#endif

// ---- The key table -----------------------------------------------------------
// Every read of the key table goes through here: it fetches the byte anew,
// since the keyboard interrupt may change it between any two reads.
#if defined(CELLVIEW_REAL_MODE)
inline uint8_t read_key_entry(const uint8_t& entry)
{
    return *static_cast<const volatile uint8_t*>(&entry);
}
#else
// On the simulated PC a read is also a moment at which a pending keyboard
// interrupt is taken, as it could be between two instructions of a real CPU.
uint8_t read_key_entry(const uint8_t& entry);
#endif

} // namespace cellview
