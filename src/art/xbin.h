// XBin: "XBIN" and 1Ah, the width and height in cells, the font's height in
// scan lines and a flags byte; then, as the flags say, a palette of 16
// colours, a font of 256 or 512 characters, and the cells, character and
// attribute, plain or run-length compressed.
#pragma once

#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

// Whether the file begins with XBin's header.
bool has_xbin_header(const std::vector<uint8_t>& file);

// Reads the first `length` bytes into `art` (image, font, palette, iCE
// colours, warnings); false, with why, when they are no XBin.
bool read_xbin(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not);

} // namespace cellview::ansi
