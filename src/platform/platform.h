// The program's one seam to the PC: every port, BIOS call, DOS call and
// far-memory access the viewer makes goes through these functions.
//
// Two back ends implement them: `dos/` drives a real PC from 16-bit real
// mode, `sim/` forwards each call to the simulated PC of the host build.
// This header is freestanding so that it compiles for both.
#pragma once

#include "pc_facts/bios.h"
#include "pc_facts/bios_data_area.h"
#include "pc_facts/dos.h"
#include "pc_facts/ports.h"
#include "pc_facts/scan_codes.h"
#include "pc_facts/text_mode.h"
#include "pc_facts/vga_registers.h"

#include <stdint.h>

namespace cellview {

// The ports, registers, BIOS and DOS numbers, BIOS data bytes, scan codes
// and text geometry the calls below take are the PC's facts, named once
// for the program and the simulated PC alike.
using namespace pc_facts;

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
uint8_t port_read(uint16_t port);
void port_write(uint16_t port, uint8_t value);
// One 16-bit OUT: low byte to `port`, high byte to `port + 1`.
void port_write16(uint16_t port, uint16_t value);

// ---- BIOS video services (interrupt 10h) -----------------------------------
// Both back ends take the register image of each call from video_calls.h.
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
uint8_t bios_data_read(uint16_t offset);
void bios_data_write(uint16_t offset, uint8_t value);

// ---- DOS services (interrupt 21h) ------------------------------------------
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
