// TundraDraw: 18h and "TUNDRA24", then characters 80 columns to a row and
// four commands: 01h moves the cursor (row, then column, 32-bit each);
// 02h, 04h and 06h draw a character in a new 24-bit foreground, background,
// or both. A VGA shows 16 colours at once: the 16 the art uses most become
// its palette, and every other colour is drawn as the nearest of them.
#pragma once

#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

bool has_tundra_header(const std::vector<uint8_t>& file);

// Reads the first `length` bytes into `art`; false, with why, when they
// are no Tundra art.
bool read_tundra(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not);

// Whether `warning` is read_tundra's saying that the art has more colours
// than the VGA shows at once: what any reading of such art must do, not a
// fault of the file.
bool says_colours_merged(const Diagnostic& warning);

} // namespace cellview::ansi
