// The parts of a linked 32-bit x86 ELF executable that become a DOS
// program segment: its loadable bytes from address 0, how much memory it
// spans, its entry point, its symbols and the sizes of its code and data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cellview::mzexe {

struct Symbol {
    uint32_t address;
    uint32_t size;
};

struct ElfProgram {
    std::vector<uint8_t> bytes; // file contents of the loadable segments, from address 0
    uint32_t memory_end = 0;    // first address past every loadable segment, BSS included
    uint32_t entry = 0;
    uint32_t code_bytes = 0; // executable sections
    uint32_t data_bytes = 0; // other sections with contents in the file
    std::map<std::string, Symbol> symbols;
};

// Throws std::runtime_error naming what is wrong with the file.
ElfProgram read_elf_program(const std::vector<uint8_t>& file);

} // namespace cellview::mzexe
