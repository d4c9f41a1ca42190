// Arbitrary bytes through the Tundra reader: it must never crash and must
// give an image within every bound.
#include "art/fuzz/viewed_art_holds.h"
#include "art/tundra.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cellview::ansi::fuzz::fuzz_binary_reader(data, size, "tnd", std::string("\x18TUNDRA24", 9),
                                             cellview::ansi::read_tundra);
    return 0;
}
