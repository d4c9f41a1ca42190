// What every image viewed from any bytes must hold, for the readers'
// fuzz harnesses: within the bounds, a font and a palette a VGA can take,
// warnings that name a place in the art or none.
#pragma once

#include "art/ansi_image.h"
#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi::fuzz {

inline void check_viewed_art(const ViewedArt& art)
{
    if (art.image.rows() < 1 || art.image.rows() > TALLEST_VIEWED_ROWS) __builtin_trap();
    if (art.image.columns() < 1 || art.image.columns() > WIDEST_ART_COLUMNS) __builtin_trap();
    if (art.warnings.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    for (const Diagnostic& warning : art.warnings) {
        if (warning.row < 0 || warning.column < 0 || warning.message.empty()) __builtin_trap();
    }
    if (art.font) {
        if (art.font->height < 1 || art.font->height > 32) __builtin_trap();
        if (art.font->glyphs != 256 && art.font->glyphs != 512) __builtin_trap();
        if (art.font->bits.size() != static_cast<size_t>(art.font->glyphs * art.font->height))
            __builtin_trap();
    }
    if (art.palette) {
        for (uint8_t value : art.palette->dac) {
            if (value > 63) __builtin_trap();
        }
    }
    // Every cell can be read back.
    unsigned sum = 0;
    for (int row = 0; row < art.image.rows(); ++row) {
        for (int column = 0; column < art.image.columns(); ++column)
            sum += art.image.at(row, column);
    }
    (void)sum;
}

// Arbitrary bytes through a reader of a binary format: as a file named
// "fuzz.<ending>", so that choosing the format is fuzzed too, and behind the
// format's header, so that every input reaches the reader itself.
using BinaryReader = bool (*)(const std::vector<uint8_t>&, size_t, ViewedArt&, std::string&);

inline void fuzz_binary_reader(const uint8_t* data, size_t size, const char* ending,
                               const std::string& header, BinaryReader read)
{
    const std::vector<uint8_t> file(data, data + size);
    check_viewed_art(view_art(file, std::string("fuzz.") + ending));

    std::vector<uint8_t> headed(header.begin(), header.end());
    headed.insert(headed.end(), data, data + size);
    ViewedArt art;
    std::string why_not;
    if (read(headed, headed.size(), art, why_not)) {
        check_viewed_art(art);
    } else if (why_not.empty()) {
        __builtin_trap();
    }
}

} // namespace cellview::ansi::fuzz
