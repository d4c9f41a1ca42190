// Artworx ADF: a version byte, a palette of the EGA's 64 colours, a font of
// 256 characters of 16 scan lines, then binary text 80 columns wide.
#pragma once

#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

// Reads the first `length` bytes into `art`; false, with why, when they
// are too few for ADF's palette and font.
bool read_adf(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not);

} // namespace cellview::ansi
