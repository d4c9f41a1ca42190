// The I/O ports of the simulated PC, each named once. The devices decode
// them, the machine's port map says which device answers each one, and the
// BIOS routines use them as the real ROM does.
#pragma once

#include <cstdint>

namespace pc {

using IoPort = uint16_t;

constexpr IoPort PORT_PIC_COMMAND = 0x20; // first 8259: end of interrupt, request register
constexpr IoPort PORT_PIC_MASK = 0x21;    // first 8259: interrupt mask
constexpr IoPort PORT_KEYBOARD_DATA = 0x60;
constexpr IoPort PORT_SYSTEM_CONTROL = 0x61; // system control B: keyboard acknowledge in bit 7

constexpr IoPort PORT_ATTRIBUTE_WRITE = 0x3C0; // attribute controller index and value, alternating
constexpr IoPort PORT_ATTRIBUTE_READ = 0x3C1;
constexpr IoPort PORT_MISC_OUTPUT_WRITE = 0x3C2; // clock select in bits 3-2
constexpr IoPort PORT_SEQUENCER_INDEX = 0x3C4;
constexpr IoPort PORT_SEQUENCER_DATA = 0x3C5;
constexpr IoPort PORT_DAC_READ_INDEX = 0x3C7;
constexpr IoPort PORT_DAC_WRITE_INDEX = 0x3C8;
constexpr IoPort PORT_DAC_DATA = 0x3C9;
constexpr IoPort PORT_MISC_OUTPUT_READ = 0x3CC;
constexpr IoPort PORT_GRAPHICS_INDEX = 0x3CE;
constexpr IoPort PORT_GRAPHICS_DATA = 0x3CF;
constexpr IoPort PORT_CRTC_INDEX = 0x3D4;            // of the colour adapter
constexpr IoPort PORT_MONOCHROME_CRTC_INDEX = 0x3B4; // of an MDA or Hercules card
constexpr IoPort PORT_CRTC_DATA = 0x3D5;
constexpr IoPort PORT_INPUT_STATUS_1 = 0x3DA; // also puts 3C0h back to taking an index

} // namespace pc
