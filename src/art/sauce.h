// The SAUCE record that art editors append to a file: where the art ends
// and what the record says about it.
#pragma once

#include "art/diagnostic.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cellview::ansi {

constexpr size_t SAUCE_RECORD_BYTES = 128;
constexpr size_t SAUCE_COMMENT_LINE_BYTES = 64;
constexpr uint8_t END_OF_ART = 0x1A;

constexpr uint8_t SAUCE_DATA_TYPE_NONE = 0;
constexpr uint8_t SAUCE_DATA_TYPE_CHARACTER = 1;
constexpr uint8_t SAUCE_DATA_TYPE_BITMAP = 2;
constexpr uint8_t SAUCE_DATA_TYPE_VECTOR = 3;
constexpr uint8_t SAUCE_DATA_TYPE_AUDIO = 4;
constexpr uint8_t SAUCE_DATA_TYPE_BINARY_TEXT = 5; // file type: width / 2
constexpr uint8_t SAUCE_DATA_TYPE_XBIN = 6;
constexpr uint8_t SAUCE_DATA_TYPE_ARCHIVE = 7;
constexpr uint8_t SAUCE_DATA_TYPE_EXECUTABLE = 8;

// The flags byte (TFlags) of character art and binary text.
constexpr uint8_t SAUCE_FLAG_ICE_COLOURS = 0x01;    // attribute bit 7: bright background
constexpr uint8_t SAUCE_LETTER_SPACING_MASK = 0x06; // 01b: 8 dots, 10b: 9 dots
constexpr uint8_t SAUCE_LETTER_SPACING_8 = 0x02;
constexpr uint8_t SAUCE_LETTER_SPACING_9 = 0x04;
constexpr uint8_t SAUCE_ASPECT_MASK = 0x18; // 01b: stretched as on a CRT, 10b: square
constexpr uint8_t SAUCE_ASPECT_LEGACY = 0x08;

struct SauceRecord {
    uint8_t data_type;     // 1: character art
    uint8_t file_type;     // 1: ANSI with escape sequences
    uint16_t width;        // TInfo1 of character art, 0 if not given
    uint16_t lines;        // TInfo2 of character art, 0 if not given
    uint8_t comment_lines; // 64-byte lines in the COMNT block before the record
    uint8_t flags = 0;     // TFlags
    std::string title;     // trailing spaces and NULs taken off
    std::string author;
    std::string group;
    std::string font; // TInfoS: the font the art is drawn for, e.g. "IBM VGA50"
    std::string date; // CCYYMMDD as the editor wrote it, possibly blank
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
