// The first megabyte of the PC's address space, with the places the
// simulated PC gives meaning to: the interrupt vector table, the BIOS data
// area and colour text memory.
#pragma once

#include "pc/facts.h"

#include <cstdint>
#include <vector>

namespace pc {

constexpr uint32_t MEMORY_BYTES = 1u << 20;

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

    const uint8_t* text_memory() const { return &bytes[linear(TEXT_SEGMENT, 0)]; }
    uint8_t* text_memory() { return &bytes[linear(TEXT_SEGMENT, 0)]; }
};

} // namespace pc
