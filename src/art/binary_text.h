// Binary text: text memory as it was, a character and then its attribute
// for every cell, in rows of a width the file's SAUCE record gives (160
// cells, the widest, when it gives none). No sequences, no end marker:
// only the SAUCE record and its comments end the art.
#pragma once

#include "art/cell_image.h"
#include "art/diagnostic.h"
#include "art/sauce.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

constexpr int BINARY_TEXT_DEFAULT_WIDTH = 160;

// The bytes of `file` that are art, given where locate_art found its SAUCE
// record.
size_t binary_text_length(const std::vector<uint8_t>& file, const ArtExtent& extent);

// The first `length` bytes as rows of `width` cells, in an image as wide as
// the art (at most WIDEST_ART_COLUMNS) and at most TALLEST_VIEWED_ROWS
// tall; what is cut is said in `warnings`.
CellImage play_binary_text(const std::vector<uint8_t>& file, size_t length, int width,
                           std::vector<Diagnostic>& warnings);

} // namespace cellview::ansi
