// Arbitrary bytes through the XBin reader: behind its header, so that every
// input reaches the reader, and as a file named .xb, so that choosing the
// format is fuzzed too. It must never crash and must give an image within
// every bound.
#include "viewed_art_holds.h"
#include "xbin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace cellview::ansi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    fuzz::check_viewed_art(view_art(file, "fuzz.xb"));

    static const std::string header("XBIN\x1a", 5);
    std::vector<uint8_t> headed(header.begin(), header.end());
    headed.insert(headed.end(), data, data + size);
    ViewedArt art;
    std::string why_not;
    if (read_xbin(headed, headed.size(), art, why_not)) {
        fuzz::check_viewed_art(art);
    } else if (why_not.empty()) {
        __builtin_trap();
    }
    return 0;
}
