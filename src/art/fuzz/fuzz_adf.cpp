// Arbitrary bytes through the ADF reader: it must never crash and must
// give an image within every bound.
#include "art/adf.h"
#include "art/fuzz/viewed_art_holds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cellview::ansi::fuzz::fuzz_binary_reader(data, size, "adf", std::string("\x01", 1),
                                             cellview::ansi::read_adf);
    return 0;
}
