/*
 * Turns the bytes of a linked 32-bit x86 ELF file into an ElfProgram. read_elf_program checks the
 * header first, because its offsets and counts steer the later reads, then copies the loadable
 * segments, and last walks the section table for the code and data sizes and the symbols. The
 * helpers add to one ElfProgram passed by reference. Offsets and sizes taken from the file are
 * tested against its length before use, so a truncated file ends in std::runtime_error.
 */
#include "exe/elf_program.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace cellview::mzexe {

namespace {

// Copies the record out, since its offset in the file need not be aligned for the type. The fields
// are taken in the host's byte order, so the host has to be little-endian like the file.
template <typename Record> Record read_record(const std::vector<uint8_t>& file, uint64_t offset)
{
    // Subtracting after the first test cannot wrap, while offset + sizeof(Record) could. In a
    // 100-byte file a 52-byte record passes at offset 48 and fails at 49.
    if (offset > file.size() || file.size() - offset < sizeof(Record)) {
        throw std::runtime_error("the ELF file is cut short at offset " + std::to_string(offset));
    }
    Record record;
    std::memcpy(&record, file.data() + offset, sizeof(Record));
    return record;
}

void check_range(const std::vector<uint8_t>& file, uint64_t offset, uint64_t size, const char* what)
{
    if (offset > file.size() || file.size() - offset < size) {
        throw std::runtime_error(std::string("the ELF file is cut short in ") + what);
    }
}

Elf32_Ehdr read_header(const std::vector<uint8_t>& file)
{
    const auto header = read_record<Elf32_Ehdr>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) throw std::runtime_error("not an ELF file");
    if (header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != EM_386) {
        throw std::runtime_error("not a 32-bit little-endian x86 ELF file");
    }
    if (header.e_type != ET_EXEC) throw std::runtime_error("not a linked executable");
    return header;
}

void read_segments(const std::vector<uint8_t>& file, const Elf32_Ehdr& header, ElfProgram& program)
{
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        // The stride is the entry size the header states, not sizeof(Elf32_Phdr), and the product
        // is widened so that it cannot wrap in 32 bits.
        const auto segment =
            read_record<Elf32_Phdr>(file, header.e_phoff + static_cast<uint64_t>(i) * header.e_phentsize);
        if (segment.p_type != PT_LOAD) continue;
        check_range(file, segment.p_offset, segment.p_filesz, "a loadable segment");
        // Both ends are summed in 64 bits: an address and a size of 32 bits each can add up to
        // more than 4 GiB.
        const uint64_t file_end = static_cast<uint64_t>(segment.p_vaddr) + segment.p_filesz;
        const uint64_t memory_end = static_cast<uint64_t>(segment.p_vaddr) + segment.p_memsz;
        if (memory_end > UINT32_MAX) throw std::runtime_error("a loadable segment ends past 4 GiB");
        // The vector is indexed by address and only grows, so segments may come in any order and
        // gaps between them are zero. A lone segment at 0x100 with 0x40 file bytes gives 0x140
        // bytes, the first 0x100 of them zero.
        if (file_end > program.bytes.size()) program.bytes.resize(file_end);
        std::memcpy(program.bytes.data() + segment.p_vaddr, file.data() + segment.p_offset, segment.p_filesz);
        // The part of p_memsz beyond p_filesz is BSS: it raises memory_end but adds nothing to the
        // bytes.
        if (memory_end > program.memory_end) program.memory_end = static_cast<uint32_t>(memory_end);
    }
}

std::vector<Elf32_Shdr> read_sections(const std::vector<uint8_t>& file, const Elf32_Ehdr& header)
{
    std::vector<Elf32_Shdr> sections;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        sections.push_back(
            read_record<Elf32_Shdr>(file, header.e_shoff + static_cast<uint64_t>(i) * header.e_shentsize));
    }
    return sections;
}

std::string read_name(const std::vector<uint8_t>& file, const Elf32_Shdr& strings, uint32_t index)
{
    if (index >= strings.sh_size) throw std::runtime_error("a name lies outside its string table");
    check_range(file, strings.sh_offset, strings.sh_size, "a string table");
    const auto first = file.begin() + strings.sh_offset + index;
    // The search ends with the table, so a name lacking its terminating zero cannot run into what
    // follows.
    const auto last = std::find(first, file.begin() + strings.sh_offset + strings.sh_size, 0);
    return std::string(first, last);
}

void count_section_bytes(const std::vector<Elf32_Shdr>& sections, ElfProgram& program)
{
    for (const Elf32_Shdr& section : sections) {
        // Sections without SHF_ALLOC, such as symbol tables, are not loaded, and SHT_NOBITS ones
        // hold no file bytes. Read-only data counts as data, as only SHF_EXECINSTR makes a section
        // code.
        if ((section.sh_flags & SHF_ALLOC) == 0 || section.sh_type == SHT_NOBITS) continue;
        if ((section.sh_flags & SHF_EXECINSTR) != 0) {
            program.code_bytes += section.sh_size;
        } else {
            program.data_bytes += section.sh_size;
        }
    }
}

void read_symbols(const std::vector<uint8_t>& file, const std::vector<Elf32_Shdr>& sections,
                  ElfProgram& program)
{
    for (const Elf32_Shdr& table : sections) {
        if (table.sh_type != SHT_SYMTAB) continue;
        // For a symbol table, sh_link is the section index of the string table its names lie in.
        if (table.sh_link >= sections.size())
            throw std::runtime_error("the symbol table has no string table");
        const Elf32_Shdr& names = sections[table.sh_link];
        check_range(file, table.sh_offset, table.sh_size, "the symbol table");
        // An incomplete record at the table's end is passed over.
        for (uint64_t offset = 0; offset + sizeof(Elf32_Sym) <= table.sh_size; offset += sizeof(Elf32_Sym)) {
            const auto symbol = read_record<Elf32_Sym>(file, table.sh_offset + offset);
            // A name index of 0 means the symbol has no name, and an undefined symbol has no
            // address in this program.
            if (symbol.st_name == 0 || symbol.st_shndx == SHN_UNDEF) continue;
            // When a name occurs more than once, the last symbol read replaces the earlier ones.
            program.symbols[read_name(file, names, symbol.st_name)] = Symbol{symbol.st_value, symbol.st_size};
        }
    }
}

} // namespace

ElfProgram read_elf_program(const std::vector<uint8_t>& file)
{
    const Elf32_Ehdr header = read_header(file);
    ElfProgram program;
    program.entry = header.e_entry;
    read_segments(file, header, program);
    const std::vector<Elf32_Shdr> sections = read_sections(file, header);
    count_section_bytes(sections, program);
    read_symbols(file, sections, program);
    return program;
}

} // namespace cellview::mzexe
