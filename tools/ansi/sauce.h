// The SAUCE record that art editors append to a file: where the art ends
// and what the record says about it.
#pragma once

#include "diagnostic.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace cellview::ansi {

constexpr size_t SAUCE_RECORD_BYTES = 128;
constexpr size_t SAUCE_COMMENT_LINE_BYTES = 64;
constexpr uint8_t END_OF_ART = 0x1A;

struct SauceRecord {
    uint8_t data_type;     // 1: character art
    uint8_t file_type;     // 1: ANSI with escape sequences
    uint16_t width;        // TInfo1 of character art, 0 if not given
    uint16_t lines;        // TInfo2 of character art, 0 if not given
    uint8_t comment_lines; // 64-byte lines in the COMNT block before the record
};

struct ArtExtent {
    size_t length; // bytes from the start of the file that are art
    std::optional<SauceRecord> sauce;
};

// The art ends at the first 1Ah, else where a COMNT block or the SAUCE
// record that closes the file begins.
ArtExtent locate_art(const std::vector<uint8_t>& file);

// Faults in the record itself: character art of another width than 80
// columns, or data that is not character art at all.
std::vector<Diagnostic> check_sauce(const SauceRecord& sauce);

} // namespace cellview::ansi
