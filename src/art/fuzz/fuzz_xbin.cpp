// Arbitrary bytes through the XBin reader: it must never crash and must
// give an image within every bound.
#include "art/fuzz/viewed_art_holds.h"
#include "art/xbin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cellview::ansi::fuzz::fuzz_binary_reader(data, size, "xb", std::string("XBIN\x1a", 5),
                                             cellview::ansi::read_xbin);
    return 0;
}
