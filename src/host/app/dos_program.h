// The DOS program as it was linked when this cellview was built: the ELF
// file of CELLVIEW.EXE's program segment, with the symbols that say where
// the item table, the facts and the menu pointer lie. --exe writes it out
// with an issue of its own, so that it needs no compiler, assembler or
// linker at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

extern const uint8_t dos_program_elf[];
extern const size_t dos_program_elf_bytes;

} // namespace host
