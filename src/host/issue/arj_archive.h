// ARJ archives read straight from their bytes, which libarchive does not
// read: the main header, then each member's header (its extended headers
// skipped) and its data, stored (method 0), packed with LZ77 and static
// Huffman codes (methods 1 to 3) or with LZ77 and unary-prefixed lengths
// and distances (method 4, "fastest"). Every size and count is checked
// against the bytes there, and each member unpacked is checked against its
// CRC-32. A damaged header is skipped to the next whole one, as ARJ itself
// finds headers; a member that cannot be unpacked is given its reason, and
// the others are read all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

// The two bytes each ARJ header begins with (60h EAh).
constexpr uint8_t ARJ_HEADER_ID[] = {0x60, 0xEA};

struct ArjMember {
    std::string path;           // folders separated by '/'
    int method = 0;             // as its header says: 0 stored, 1 to 4 packed
    std::vector<uint8_t> bytes; // unpacked, when there is no problem
    std::string problem;        // why it is not unpacked, as in "fails its CRC-32 check"
};

struct ArjContents {
    std::vector<ArjMember> members;    // the files wanted, in archive order
    std::vector<std::string> problems; // of the archive itself, as in "is cut short at byte 812"
    bool more_members = false;         // more were wanted than the bound; the rest were not read
};

struct ArjLimits {
    bool (*wanted)(const std::string& path); // whether a member is unpacked and listed at all
    size_t most_member_bytes;                // a larger member is listed with its size, not unpacked
    size_t most_total_bytes;                 // unpacking stops before the members pass this
    size_t most_members;                     // reading stops at the first wanted member past this
};

// One member's data unpacked by its method, or why it cannot be.
struct ArjUnpacked {
    std::vector<uint8_t> bytes; // `original_size` of them, when there is no problem
    std::string problem;
};

// The `packed_size` bytes at `packed` unpacked by `method` (0 to 4) to
// `original_size` bytes, which the caller has bounded; not checked
// against any CRC.
ArjUnpacked unpack_arj(int method, const uint8_t* packed, size_t packed_size, size_t original_size);

// Whether `bytes` begin as an ARJ archive does.
bool is_arj(const std::vector<uint8_t>& bytes);

// The members of the ARJ archive `archive` that `limits.wanted` takes.
ArjContents read_arj(const std::vector<uint8_t>& archive, const ArjLimits& limits);

} // namespace host::issue
