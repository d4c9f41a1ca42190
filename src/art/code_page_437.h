// Code page 437 as Unicode: the character a VGA draws for each of the 256
// codes, for front ends that show text memory as text and for art drawn in
// a Unicode terminal. Codes 00h and FFh, blank on screen, are spaces.
#pragma once

#include <cstdint>

namespace cellview::ansi {

char32_t unicode_of_cp437(uint8_t code);

} // namespace cellview::ansi
