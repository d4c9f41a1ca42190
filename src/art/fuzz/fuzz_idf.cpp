// Arbitrary bytes through the IDF reader: it must never crash and must
// give an image within every bound.
#include "art/fuzz/viewed_art_holds.h"
#include "art/idf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cellview::ansi::fuzz::fuzz_binary_reader(data, size, "idf",
                                             std::string("\x04"
                                                         "1.4",
                                                         4),
                                             cellview::ansi::read_idf);
    return 0;
}
