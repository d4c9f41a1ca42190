// Arbitrary bytes through the IDF reader: behind its header, so that every
// input reaches the reader, and as a file named .idf, so that choosing the
// format is fuzzed too. It must never crash and must give an image within
// every bound.
#include "idf.h"
#include "viewed_art_holds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace cellview::ansi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    fuzz::check_viewed_art(view_art(file, "fuzz.idf"));

    static const std::string header("\x04"
                                    "1.4",
                                    4);
    std::vector<uint8_t> headed(header.begin(), header.end());
    headed.insert(headed.end(), data, data + size);
    ViewedArt art;
    std::string why_not;
    if (read_idf(headed, headed.size(), art, why_not)) {
        fuzz::check_viewed_art(art);
    } else if (why_not.empty()) {
        __builtin_trap();
    }
    return 0;
}
