// Arbitrary bytes through the UTF-8 decoder: drawn in CP437, and as a file
// named .ans all the way to an image. It must never crash and must give an
// image within every bound.
#include "art/ansi.h"
#include "art/fuzz/viewed_art_holds.h"
#include "art/utf8_ansi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace cellview::ansi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    fuzz::check_viewed_art(view_art(file, "fuzz.ans"));
    std::vector<Diagnostic> warnings;
    size_t not_kept = 0;
    if (utf8_as_cp437(file, file.size(), warnings, not_kept) && warnings.size() > FAULTS_KEPT)
        __builtin_trap();
    return 0;
}
