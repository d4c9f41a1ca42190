// The header of a DOS MZ executable: the load module's size in 512-byte
// pages, the relocation table, the memory wanted beyond the load module,
// and the initial SS:SP and CS:IP, relative to the load segment.
#pragma once

#include <cstdint>
#include <vector>

namespace cellview::mzexe {

// A word of the load module that the loader adds the load segment to,
// at segment:offset from the start of the load module.
struct Relocation {
    uint16_t offset;
    uint16_t segment;
};

struct MzLayout {
    uint32_t load_module_bytes = 0; // everything after the header
    uint32_t memory_bytes = 0;      // what the process needs from its load segment on, BSS and stack included
    std::vector<Relocation> relocations;
    uint16_t initial_ss = 0;
    uint16_t initial_sp = 0;
    uint16_t initial_cs = 0;
    uint16_t initial_ip = 0;
};

constexpr uint32_t MZ_PAGE_BYTES = 512;
constexpr uint32_t PARAGRAPH_BYTES = 16;

// The header with its relocation table, padded to whole paragraphs.
// Throws std::invalid_argument when the layout does not fit the format.
std::vector<uint8_t> mz_header(const MzLayout& layout);

} // namespace cellview::mzexe
