// The interrupt and function numbers of the BIOS and DOS services the
// simulated PC gives, each named once, and where the BIOS's own routines
// lie in its ROM segment.
#pragma once

#include <cstdint>

namespace pc {

// Interrupt vectors.
constexpr uint8_t PRINT_SCREEN_VECTOR = 0x05;
constexpr uint8_t KEYBOARD_VECTOR = 0x09;

// Video services, interrupt 10h: the function in AH, a subfunction in AL
// or BL where the function has them.
constexpr uint8_t VIDEO_SET_MODE = 0x00;
constexpr uint8_t VIDEO_SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t VIDEO_SET_CURSOR_POSITION = 0x02;
constexpr uint8_t VIDEO_SCROLL_UP = 0x06;
constexpr uint8_t VIDEO_READ_CHARACTER = 0x08;
constexpr uint8_t VIDEO_GET_MODE = 0x0F;
constexpr uint8_t VIDEO_PALETTE = 0x10;
constexpr uint8_t PALETTE_SELECT_BLINK = 0x03; // AL; BL 1 blink, 0 bright backgrounds
constexpr uint8_t VIDEO_CHARACTER_GENERATOR = 0x11;
constexpr uint8_t CHARACTER_GENERATOR_LOAD_ROM_8X8 = 0x12; // AL
constexpr uint8_t CHARACTER_GENERATOR_SETS_HEIGHT = 0x10;  // AL bit: a load that sets the cell height
constexpr uint8_t VIDEO_ALTERNATE_SELECT = 0x12;
constexpr uint8_t ALTERNATE_SELECT_EGA_INFORMATION = 0x10; // BL
constexpr uint8_t ALTERNATE_SELECT_PRINT_SCREEN = 0x20;    // BL
constexpr uint8_t VIDEO_DISPLAY_COMBINATION = 0x1A;
constexpr uint8_t DISPLAY_COMBINATION_READ = 0x00;   // AL
constexpr uint8_t DISPLAY_COMBINATION_ANSWER = 0x1A; // AL on return, VGA only

// DOS services, interrupt 21h: the function in AH.
constexpr uint8_t DOS_SET_VECTOR = 0x25;
constexpr uint8_t DOS_GET_VECTOR = 0x35;

// The BIOS ROM segment and the routines in it that vectors point to.
constexpr uint16_t BIOS_SEGMENT = 0xF000;
constexpr uint16_t BIOS_KEYBOARD_HANDLER_OFFSET = 0xE987;
constexpr uint16_t BIOS_IRET_OFFSET = 0xFF53;
constexpr uint16_t BIOS_ALTERNATE_PRINT_SCREEN_OFFSET = 0xFF60;

} // namespace pc
