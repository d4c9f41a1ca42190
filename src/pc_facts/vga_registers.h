// The indexes of the VGA's attribute controller and CRT controller
// registers that the program and the BIOS touch, and their bits.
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

} // namespace pc_facts
