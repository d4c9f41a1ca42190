// CELLVIEW.EXE put together from the linked program segment and an issue:
// the images first, as the load module's first paragraphs, then the
// program segment linked from address 0, with the issue's item table,
// facts and look table written over the program's own and the menu
// pointer set. The loader adds the load segment to the segment word of
// every far pointer to an image (the menu pointer, the page of each item,
// the font and palette of each look that has them) and to the initial CS
// and SS, which name the program segment.
#pragma once

#include "exe/elf_program.h"
#include "exe/issue_image.h"
#include "exe/mz_header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cellview::mzexe {

// A 640 KiB PC, less what DOS, its drivers and buffers typically keep for
// themselves: the memory a program can count on, its PSP included.
constexpr uint32_t CONVENTIONAL_MEMORY_BYTES = 640 * 1024;
constexpr uint32_t KEPT_BY_DOS_BYTES = 64 * 1024;
constexpr uint32_t LOADABLE_BYTES = CONVENTIONAL_MEMORY_BYTES - KEPT_BY_DOS_BYTES;
constexpr uint32_t PSP_BYTES = 256;

struct Executable {
    std::vector<uint8_t> bytes;
    uint32_t header_bytes = 0;
    uint32_t image_bytes = 0;
    uint32_t code_bytes = 0;
    uint32_t data_bytes = 0;
    uint32_t extra_memory_bytes = 0; // BSS and stack, beyond the file
    uint32_t memory_bytes = 0;       // all the program takes once loaded: PSP, load module, BSS, stack
};

// The entries the program's item table has room for.
size_t item_table_room(const ElfProgram& program);

// What keeps the issue from becoming an executable of this program, one
// line each: too few or too many entries, a page of no rows, more memory
// than LOADABLE_BYTES. Empty when it fits.
std::vector<std::string> limits_broken(const ElfProgram& program, const IssueImage& issue);

// The memory the executable would take once loaded (see Executable).
uint32_t memory_needed(const ElfProgram& program, const IssueImage& issue);

// "F bytes; N bytes of memory once loaded, M left of the L a 640 KiB PC has
// free for it": the file's size and the memory it leaves.
std::string size_and_memory_left(const Executable& exe);

// Throws std::runtime_error when the program is not laid out the way the
// writer expects or a limit is broken.
Executable build_executable(const ElfProgram& program, const IssueImage& issue);

} // namespace cellview::mzexe
