// Avatar (AVT/0), the codes of art for boards that spoke it: ^V^A and an
// attribute, ^V^B blink, ^V^C to ^V^F the cursor up, down, left and right,
// ^V^G clear to the end of the row, ^V^H a row and a column to move to,
// ^Y a character and a count to repeat it, ^L clear the screen. ANSI
// sequences may appear inside. The codes become ANSI sequences, which the
// ANSI terminal plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

// Whether the first `length` bytes hold an Avatar command.
bool reads_as_avatar(const std::vector<uint8_t>& file, size_t length);

std::vector<uint8_t> avatar_as_ansi(const std::vector<uint8_t>& file, size_t length);

} // namespace cellview::ansi
