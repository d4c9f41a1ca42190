// The BIOS's interrupt vectors, the video services of interrupt 10h with
// their functions (AH) and subfunctions (AL or BL), and the video modes.
#pragma once

#include <stdint.h>

namespace pc_facts {

// Interrupt vectors.
constexpr uint8_t PRINT_SCREEN_VECTOR = 0x05;
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t VIDEO_VECTOR = 0x10;

constexpr uint8_t VIDEO_SET_MODE = 0x00;
constexpr uint8_t VIDEO_SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t VIDEO_SET_CURSOR_POSITION = 0x02;
constexpr uint8_t VIDEO_SCROLL_UP = 0x06;
constexpr uint8_t VIDEO_READ_CHARACTER = 0x08; // the character in AL, its attribute in AH
constexpr uint8_t VIDEO_GET_MODE = 0x0F;       // the mode in AL, the columns in AH
constexpr uint8_t VIDEO_PALETTE = 0x10;
constexpr uint8_t PALETTE_SELECT_BLINK = 0x03; // AL; BL 1 blink, 0 bright backgrounds
constexpr uint8_t VIDEO_CHARACTER_GENERATOR = 0x11;
// AL of the character generator: a font into block BL; with SETS_HEIGHT
// added, the cells become its height and the rows as many as fit.
constexpr uint8_t CHARACTER_GENERATOR_USER_FONT = 0x00; // ES:BP, CX glyphs from DX, BH lines each
constexpr uint8_t CHARACTER_GENERATOR_ROM_8X14 = 0x01;
constexpr uint8_t CHARACTER_GENERATOR_ROM_8X8 = 0x02;
constexpr uint8_t CHARACTER_GENERATOR_SET_BLOCK_SPECIFIER = 0x03; // BL: the character map select
constexpr uint8_t CHARACTER_GENERATOR_ROM_8X16 = 0x04;
constexpr uint8_t CHARACTER_GENERATOR_SETS_HEIGHT = 0x10;
constexpr uint8_t CHARACTER_GENERATOR_LOAD_ROM_8X8 = 0x12; // AL
constexpr uint8_t VIDEO_ALTERNATE_SELECT = 0x12;
constexpr uint8_t ALTERNATE_SELECT_EGA_INFORMATION = 0x10; // BL
constexpr uint8_t ALTERNATE_SELECT_PRINT_SCREEN = 0x20;    // BL
// BL as the caller set it: no EGA or VGA answered the EGA information call.
constexpr uint8_t EGA_INFORMATION_NOT_PRESENT = ALTERNATE_SELECT_EGA_INFORMATION;
constexpr uint8_t VIDEO_DISPLAY_COMBINATION = 0x1A;
constexpr uint8_t DISPLAY_COMBINATION_READ = 0x00;      // AL
constexpr uint8_t DISPLAY_COMBINATION_SUPPORTED = 0x1A; // AL on return, VGA only

// Video modes, as set by function 00h and read back by function 0Fh.
constexpr uint8_t VIDEO_MODE_GREY_TEXT_80 = 0x02;
constexpr uint8_t VIDEO_MODE_COLOR_TEXT_80 = 0x03;
constexpr uint8_t VIDEO_MODE_MONOCHROME_TEXT_80 = 0x07;
constexpr uint8_t VIDEO_MODE_KEEP_MEMORY = 0x80; // bit 7 of a mode set: text memory is not cleared
constexpr uint8_t VIDEO_MODE_NUMBER_BITS = 0x7F;

} // namespace pc_facts
