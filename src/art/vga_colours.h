// The 16 colours of the VGA's default text palette, and the nearest of them
// to colours given another way: an xterm 256-colour index or 24-bit RGB.
#pragma once

#include <cstdint>

namespace cellview::ansi {

// PC colour numbers (0 black ... 7 light grey, 8-15 their bright forms).
uint8_t nearest_vga_colour(int red, int green, int blue, bool bright_allowed = true);
uint8_t vga_colour_of_xterm_index(int index, bool bright_allowed = true);

// SGR numbers the colours black, red, green, yellow, blue, magenta, cyan,
// white; the PC attribute numbers them black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr uint8_t PC_COLOUR_OF_SGR_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace cellview::ansi
