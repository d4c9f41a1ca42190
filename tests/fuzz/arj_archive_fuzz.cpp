// Arbitrary bytes as an ARJ archive, and as one member's packed data for
// each method (where a header's CRC would turn most changes away before
// they reach the unpacking): never a crash; every member unpacked is
// within its bound and all of them within the archive's; a member with a
// problem holds no bytes; every problem is one line; the data unpacks to
// exactly the size asked or says why not.
#include "host/issue/arj_archive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t MOST_MEMBER_BYTES = 1u << 20;
constexpr size_t MOST_TOTAL_BYTES = 4u << 20;
constexpr size_t MOST_MEMBERS = 64;

bool not_skipped(const std::string& path)
{
    return path.find("skip") == std::string::npos;
}

bool is_one_line(const std::string& text)
{
    return !text.empty() && text.find('\n') == std::string::npos;
}

void read_archive(const std::vector<uint8_t>& archive)
{
    const host::issue::ArjLimits limits{not_skipped, MOST_MEMBER_BYTES, MOST_TOTAL_BYTES, MOST_MEMBERS};
    const host::issue::ArjContents contents = host::issue::read_arj(archive, limits);
    if (contents.members.size() > MOST_MEMBERS) __builtin_trap();
    size_t total = 0;
    for (const host::issue::ArjMember& member : contents.members) {
        if (!not_skipped(member.path)) __builtin_trap();
        if (member.problem.empty()) {
            if (member.bytes.size() > MOST_MEMBER_BYTES) __builtin_trap();
            total += member.bytes.size();
        } else {
            if (!member.bytes.empty() || !is_one_line(member.problem)) __builtin_trap();
        }
    }
    if (total > MOST_TOTAL_BYTES) __builtin_trap();
    for (const std::string& problem : contents.problems) {
        if (!is_one_line(problem)) __builtin_trap();
    }
}

// The first byte after the mode picks the method, the next two the size.
void unpack_data(const uint8_t* data, size_t size)
{
    if (size < 3) return;
    const int method = data[0] % 6;
    const size_t original = static_cast<size_t>(data[1] | data[2] << 8);
    const host::issue::ArjUnpacked unpacked = host::issue::unpack_arj(method, data + 3, size - 3, original);
    if (unpacked.problem.empty() ? unpacked.bytes.size() != original
                                 : !unpacked.bytes.empty() || !is_one_line(unpacked.problem))
        __builtin_trap();
}

} // namespace

// The first byte says which: even, the rest is an archive; odd, packed data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    if (data[0] % 2 == 0)
        read_archive(std::vector<uint8_t>(data + 1, data + size));
    else
        unpack_data(data + 1, size - 1);
    return 0;
}
