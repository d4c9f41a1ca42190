// The indexes of the VGA's attribute controller, CRT controller, sequencer
// and graphics controller registers that the program and the BIOS touch,
// and their bits.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint8_t ATTRIBUTE_REGISTER_COUNT = 0x15;
constexpr uint8_t ATTR_PALETTE_ADDRESS_SOURCE = 0x20; // index bit: the display is on
constexpr uint8_t ATTR_MODE_CONTROL = 0x10;
constexpr uint8_t ATTR_MODE_LINE_GRAPHICS = 0x04; // 9th dot copies the 8th for C0h-DFh
constexpr uint8_t ATTR_MODE_BLINK = 0x08;
constexpr uint8_t ATTR_MODE_PALETTE_BITS_5_4 = 0x80; // colour select bits 1-0 replace palette bits 5-4
constexpr uint8_t ATTR_PEL_PANNING = 0x13;
constexpr uint8_t ATTR_COLOUR_SELECT = 0x14;

constexpr uint8_t CRTC_REGISTER_COUNT = 0x19;
constexpr uint8_t CRTC_OVERFLOW = 0x07;
constexpr uint8_t CRTC_PRESET_ROW_SCAN = 0x08;
constexpr uint8_t CRTC_MAXIMUM_SCAN_LINE = 0x09;
constexpr uint8_t CRTC_CURSOR_START = 0x0A;
constexpr uint8_t CRTC_CURSOR_END = 0x0B;
constexpr uint8_t CRTC_START_ADDRESS_HIGH = 0x0C;
constexpr uint8_t CRTC_START_ADDRESS_LOW = 0x0D;
constexpr uint8_t CRTC_CURSOR_LOCATION_HIGH = 0x0E;
constexpr uint8_t CRTC_CURSOR_LOCATION_LOW = 0x0F;
constexpr uint8_t CRTC_VERTICAL_DISPLAY_END = 0x12;
constexpr uint8_t CRTC_UNDERLINE_LOCATION = 0x14;
constexpr uint8_t CRTC_CURSOR_DISABLE = 0x20; // bit 5 of the cursor start register

constexpr uint8_t SEQUENCER_REGISTER_COUNT = 0x05;
constexpr uint8_t SEQ_RESET = 0x00;
constexpr uint8_t SEQ_RESET_SYNCHRONOUS = 0x01; // held while the dot clock changes
constexpr uint8_t SEQ_RESET_RUNNING = 0x03;
constexpr uint8_t SEQ_CLOCKING_MODE = 0x01;
constexpr uint8_t SEQ_CLOCKING_8_DOTS = 0x01; // bit 0: 8-dot characters, else 9
constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t SEQ_MAP_MASK_PLANE_2 = 0x04;
constexpr uint8_t SEQ_CHARACTER_MAP_SELECT = 0x03;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
constexpr uint8_t SEQ_MEMORY_ODD_EVEN_OFF = 0x04; // bit 2: sequential addressing

constexpr uint8_t GRAPHICS_REGISTER_COUNT = 0x09;
constexpr uint8_t GC_READ_MAP_SELECT = 0x04;
constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t GC_MODE_ODD_EVEN = 0x10;
constexpr uint8_t GC_MISCELLANEOUS = 0x06;
constexpr uint8_t GC_MEMORY_MAP_BITS = 0x0C; // 00b: A000h for 128 KiB, 01b: A000h for 64 KiB

constexpr uint8_t MISC_CLOCK_SELECT_BITS = 0x0C; // 00b: 25 MHz, for 640 dots; 01b: 28 MHz, for 720

} // namespace pc_facts
