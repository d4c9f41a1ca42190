// iCE Draw IDF: "\x04" "1.4" and the first and last column and row of the
// art; cells, character and attribute, some of them runs; then a font of
// 256 characters of 16 scan lines and a palette of 16 colours.
#pragma once

#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

bool has_idf_header(const std::vector<uint8_t>& file);

// Reads the first `length` bytes into `art`; false, with why, when they
// are no IDF.
bool read_idf(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not);

} // namespace cellview::ansi
