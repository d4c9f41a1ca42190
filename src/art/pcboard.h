// PCBoard's codes in art for its bulletin boards: @X (upper case) and two
// hex digits set the attribute (background, then foreground), @CLS@ clears
// the screen, @POS:n@ moves to column n, @CLREOL@ clears to the end of the
// row, and the codes that pause or beep draw nothing. ANSI sequences may
// appear as well. The codes become ANSI sequences, which the ANSI terminal
// plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

// Whether the first `length` bytes hold an @X attribute code.
bool reads_as_pcboard(const std::vector<uint8_t>& file, size_t length);

// The first `length` bytes with each PCBoard code as the ANSI sequence
// that does the same.
std::vector<uint8_t> pcboard_as_ansi(const std::vector<uint8_t>& file, size_t length);

// "ESC[0;...m": the SGR sequence that sets `attribute`, its bit 7 as blink.
std::vector<uint8_t> sgr_of_attribute(uint8_t attribute);

} // namespace cellview::ansi
