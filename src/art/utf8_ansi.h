// ANSI art drawn in a Unicode terminal and saved as UTF-8: each code point
// becomes the CP437 character a VGA draws for it; one that CP437 has not
// becomes the character nearest its shape (a heavy line the light one, a
// quadrant the half block it mostly fills), with a warning.
#pragma once

#include "art/diagnostic.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace cellview::ansi {

// The first `length` bytes as CP437, with a warning at the row and column
// of the file (counted in code points) for each code point drawn as
// another, the first FAULTS_KEPT of them and a count of the rest; none when
// the bytes are not valid UTF-8 or hold no multi-byte sequence, and so are
// CP437 already.
std::optional<std::vector<uint8_t>> utf8_as_cp437(const std::vector<uint8_t>& file, size_t length,
                                                  std::vector<Diagnostic>& warnings,
                                                  size_t& warnings_not_kept);

} // namespace cellview::ansi
