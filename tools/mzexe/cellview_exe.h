// CELLVIEW.EXE put together: the images first, as the load module's first
// paragraphs, then the program segment linked from address 0. The loader
// adds the load segment to the segment word of every far pointer to an
// image (the menu pointer and the page of each item) and to the initial
// CS and SS, which name the program segment.
#pragma once

#include "elf_program.h"
#include "mz_header.h"

#include <cstdint>
#include <vector>

namespace cellview::mzexe {

struct Executable {
    std::vector<uint8_t> bytes;
    uint32_t header_bytes = 0;
    uint32_t image_bytes = 0;
    uint32_t code_bytes = 0;
    uint32_t data_bytes = 0;
    uint32_t extra_memory_bytes = 0; // BSS and stack, beyond the file
};

// Throws std::runtime_error when the program or the images are not laid
// out the way the program's code expects.
Executable build_executable(const ElfProgram& program, const std::vector<uint8_t>& images);

} // namespace cellview::mzexe
