// Arbitrary bytes through the Avatar codes: translated to ANSI, and as a file
// named .avt all the way to an image. It must never crash and must give an
// image within every bound.
#include "art/avatar.h"
#include "art/fuzz/viewed_art_holds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace cellview::ansi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    fuzz::check_viewed_art(view_art(file, "fuzz.avt"));
    reads_as_avatar(file, file.size());
    avatar_as_ansi(file, file.size());
    return 0;
}
