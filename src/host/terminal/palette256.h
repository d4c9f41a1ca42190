// The colours of a terminal without 24-bit colour: the 256-colour palette
// that xterm set and nearly every terminal since follows, of which the
// viewer uses the 6x6x6 colour cube (indexes 16 to 231) and the grey ramp
// (232 to 255). The first sixteen are left out, since each terminal and
// theme gives them colours of its own.
#pragma once

#include "host/terminal/grid.h"

namespace host {

enum class ColourDepth { TrueColour, Palette256 };

// A TerminalColour that names a palette entry: PALETTE_COLOUR | index.
constexpr TerminalColour PALETTE_COLOUR = 0x01000000;

// The palette entry nearest to the 24-bit colour `rgb`, as PALETTE_COLOUR |
// index; the default colours stay as they are.
TerminalColour nearest_palette_colour(TerminalColour rgb);

// The 24-bit colour of palette entry `index` (16 to 255).
TerminalColour palette_rgb(unsigned index);

} // namespace host
