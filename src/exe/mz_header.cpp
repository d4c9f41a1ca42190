/*
 * Builds the MZ header as a zeroed byte vector and writes its words at their fixed offsets. The
 * relocation count comes first, as it decides the header's length, which in turn enters the file
 * size and page count. Values that might outgrow their 16-bit field pass through checked_word,
 * which throws instead of cutting them off.
 */
#include "exe/mz_header.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cellview::mzexe {

namespace {

constexpr uint32_t FIXED_HEADER_BYTES = 0x1C; // the relocation table follows right after
constexpr uint32_t RELOCATION_BYTES = 4;

// Rounds up: 1 to 16 bytes take one paragraph, 17 take two, 0 none.
uint32_t paragraphs(uint32_t bytes)
{
    return (bytes + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES;
}

uint16_t checked_word(uint64_t value, const char* field)
{
    if (value > UINT16_MAX) throw std::invalid_argument(std::string(field) + " does not fit in 16 bits");
    return static_cast<uint16_t>(value);
}

// Low byte first, whatever the host's byte order.
void put_word(std::vector<uint8_t>& header, uint32_t at, uint16_t value)
{
    header[at] = static_cast<uint8_t>(value);
    header[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

std::vector<uint8_t> mz_header(const MzLayout& layout)
{
    // Without this test the unsigned subtraction for the extra memory below could wrap to a huge
    // number.
    if (layout.memory_bytes < layout.load_module_bytes) {
        throw std::invalid_argument("the process needs less memory than its load module fills");
    }
    const uint16_t relocation_count = checked_word(layout.relocations.size(), "the relocation count");
    // With 3 relocations, 28 + 12 = 40 bytes round up to 48, a header of 3 paragraphs. The load
    // module has to start on a paragraph, because the header gives its own size in those.
    const uint32_t header_bytes =
        paragraphs(FIXED_HEADER_BYTES + RELOCATION_BYTES * relocation_count) * PARAGRAPH_BYTES;
    const uint64_t file_bytes = static_cast<uint64_t>(header_bytes) + layout.load_module_bytes;
    // Each size is rounded up before subtracting: 100 bytes of memory for a 20-byte load module
    // give 7 - 2 = 5 extra paragraphs.
    const uint16_t extra_paragraphs =
        checked_word(paragraphs(layout.memory_bytes) - paragraphs(layout.load_module_bytes),
                     "the extra memory in paragraphs");

    std::vector<uint8_t> header(header_bytes, 0);
    header[0] = 'M';
    header[1] = 'Z';
    put_word(header, 0x02, static_cast<uint16_t>(file_bytes % MZ_PAGE_BYTES)); // 0: the last page is full
    // The count includes the header and a partly filled last page: 1032 bytes make 3 pages, with 8
    // bytes in the last.
    put_word(header, 0x04, checked_word((file_bytes + MZ_PAGE_BYTES - 1) / MZ_PAGE_BYTES, "the page count"));
    put_word(header, 0x06, relocation_count);
    put_word(header, 0x08, static_cast<uint16_t>(header_bytes / PARAGRAPH_BYTES));
    put_word(header, 0x0A, extra_paragraphs);
    // It never needs more; a maximum of 0 would ask DOS to load it high.
    put_word(header, 0x0C, std::max<uint16_t>(extra_paragraphs, 1));
    put_word(header, 0x0E, layout.initial_ss);
    put_word(header, 0x10, layout.initial_sp);
    put_word(header, 0x12, 0); // checksum: DOS does not check it
    put_word(header, 0x14, layout.initial_ip);
    put_word(header, 0x16, layout.initial_cs);
    put_word(header, 0x18, FIXED_HEADER_BYTES);
    put_word(header, 0x1A, 0); // overlay number: the main program
    uint32_t at = FIXED_HEADER_BYTES;
    // Offset before segment, the order of a far pointer in memory.
    for (const Relocation& relocation : layout.relocations) {
        put_word(header, at, relocation.offset);
        put_word(header, at + 2, relocation.segment);
        at += RELOCATION_BYTES;
    }
    return header;
}

} // namespace cellview::mzexe
