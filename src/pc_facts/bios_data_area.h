// The BIOS data area at segment 0040h: the offsets of the bytes and words
// the program and the BIOS read and write, and their bits.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;

constexpr uint16_t BDA_EQUIPMENT_LIST = 0x10;       // word; bits 5-4: the display at start
constexpr uint16_t BDA_KEYBOARD_BUFFER_HEAD = 0x1A; // word
constexpr uint16_t BDA_KEYBOARD_BUFFER_TAIL = 0x1C; // word
constexpr uint16_t BDA_KEYBOARD_BUFFER = 0x1E;      // 16 words
constexpr uint16_t BDA_KEYBOARD_BUFFER_BYTES = 32;
constexpr uint16_t BDA_VIDEO_MODE = 0x49;
constexpr uint16_t BDA_COLUMNS = 0x4A;          // word
constexpr uint16_t BDA_PAGE_SIZE = 0x4C;        // word, bytes per display page
constexpr uint16_t BDA_PAGE_START = 0x4E;       // word
constexpr uint16_t BDA_CURSOR_POSITIONS = 0x50; // 8 words: column, then row
constexpr uint16_t BDA_CURSOR_END = 0x60;
constexpr uint16_t BDA_CURSOR_START = 0x61;
constexpr uint16_t BDA_ACTIVE_PAGE = 0x62;
constexpr uint16_t BDA_CRTC_BASE = 0x63;        // word, 3D4h for colour
constexpr uint16_t BDA_ROWS_MINUS_ONE = 0x84;   // text rows minus one
constexpr uint16_t BDA_CHARACTER_HEIGHT = 0x85; // word
constexpr uint16_t BDA_VIDEO_CONTROL = 0x87;
constexpr uint16_t BDA_VIDEO_SWITCHES = 0x88;
constexpr uint16_t BDA_VGA_FLAGS = 0x89;

constexpr uint8_t EQUIPMENT_DISPLAY_BITS = 0x30;
constexpr uint8_t EQUIPMENT_DISPLAY_MONOCHROME = 0x30; // 80x25 on a monochrome adapter
constexpr uint8_t VIDEO_CONTROL_CURSOR_EMULATION_OFF = 0x01;
constexpr uint8_t VIDEO_CONTROL_KEEP_MEMORY = 0x80;

} // namespace pc_facts
