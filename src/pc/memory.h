// The first megabyte of the PC's address space, with the places the
// simulated PC gives meaning to: the interrupt vector table, the BIOS data
// area and colour text memory.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

constexpr uint32_t MEMORY_BYTES = 1u << 20;
constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr uint16_t TEXT_MEMORY_SEGMENT = 0xB800;
constexpr uint32_t TEXT_MEMORY_BYTES = 32 * 1024;
constexpr unsigned TEXT_COLUMNS = 80; // cells in a row of the text modes

// BIOS data area, offsets from 0040:0000.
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
constexpr uint16_t BDA_CRTC_BASE = 0x63; // word, 3D4h for colour
constexpr uint16_t BDA_ROWS_MINUS_ONE = 0x84;
constexpr uint16_t BDA_CHARACTER_HEIGHT = 0x85; // word
constexpr uint16_t BDA_VIDEO_CONTROL = 0x87;    // bit 0: cursor emulation off
constexpr uint16_t BDA_VIDEO_SWITCHES = 0x88;
constexpr uint16_t BDA_VGA_FLAGS = 0x89;

constexpr uint32_t linear(uint16_t segment, uint16_t offset)
{
    return ((uint32_t{segment} << 4) + offset) & (MEMORY_BYTES - 1);
}

struct Memory {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(MEMORY_BYTES);

    void reset() { bytes.assign(MEMORY_BYTES, 0); }

    uint8_t read8(uint32_t address) const { return bytes[address & (MEMORY_BYTES - 1)]; }
    void write8(uint32_t address, uint8_t value) { bytes[address & (MEMORY_BYTES - 1)] = value; }
    uint16_t read16(uint32_t address) const
    {
        return static_cast<uint16_t>(read8(address) | read8(address + 1) << 8);
    }
    void write16(uint32_t address, uint16_t value)
    {
        write8(address, static_cast<uint8_t>(value));
        write8(address + 1, static_cast<uint8_t>(value >> 8));
    }

    uint8_t bios_data(uint16_t offset) const { return read8(linear(BIOS_DATA_SEGMENT, offset)); }
    void set_bios_data(uint16_t offset, uint8_t value) { write8(linear(BIOS_DATA_SEGMENT, offset), value); }
    uint16_t bios_data16(uint16_t offset) const { return read16(linear(BIOS_DATA_SEGMENT, offset)); }
    void set_bios_data16(uint16_t offset, uint16_t value)
    {
        write16(linear(BIOS_DATA_SEGMENT, offset), value);
    }

    const uint8_t* text_memory() const { return &bytes[linear(TEXT_MEMORY_SEGMENT, 0)]; }
    uint8_t* text_memory() { return &bytes[linear(TEXT_MEMORY_SEGMENT, 0)]; }
};

} // namespace pc
