// The I/O ports of the PC that the program drives and the simulated PC
// answers, with the bits and commands written to them. Freestanding, for
// the real-mode program, the simulated PC and the host alike.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint16_t PIC1_COMMAND = 0x20;     // first 8259: end of interrupt, request register
constexpr uint16_t PIC1_MASK = 0x21;        // first 8259: interrupt mask
constexpr uint16_t KEYBOARD_DATA = 0x60;    // scan code of the last key event
constexpr uint16_t SYSTEM_CONTROL_B = 0x61; // bit 7 pulsed: keyboard acknowledge

constexpr uint16_t VGA_ATTRIBUTE_CONTROL = 0x3C0; // attribute controller index and value, alternating
constexpr uint16_t VGA_ATTRIBUTE_READ = 0x3C1;
constexpr uint16_t VGA_MISC_OUTPUT_WRITE = 0x3C2; // bits 3-2: the dot clock
constexpr uint16_t VGA_SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t VGA_SEQUENCER_DATA = 0x3C5;
constexpr uint16_t VGA_DAC_READ_INDEX = 0x3C7;
constexpr uint16_t VGA_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t VGA_DAC_DATA = 0x3C9; // red, green, blue, then the next register
constexpr uint16_t VGA_MISC_OUTPUT_READ = 0x3CC;
constexpr uint16_t VGA_GRAPHICS_INDEX = 0x3CE;
constexpr uint16_t VGA_GRAPHICS_DATA = 0x3CF;
constexpr uint16_t MDA_CRTC_INDEX = 0x3B4; // of an MDA or Hercules card
constexpr uint16_t VGA_CRTC_INDEX = 0x3D4; // of the colour adapter
constexpr uint16_t VGA_CRTC_DATA = 0x3D5;
constexpr uint16_t VGA_INPUT_STATUS = 0x3DA; // input status 1; a read also puts 3C0h back to index

constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;     // non-specific, to the command port
constexpr uint8_t KEYBOARD_ACKNOWLEDGE_BIT = 0x80; // of system control B: high, then low
constexpr uint8_t VGA_STATUS_DISPLAY_DISABLED = 0x01;
constexpr uint8_t VGA_STATUS_VERTICAL_RETRACE = 0x08;

} // namespace pc_facts
