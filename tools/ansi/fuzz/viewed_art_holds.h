// What every image viewed from any bytes must hold, for the readers'
// fuzz harnesses: within the bounds, a font and a palette a VGA can take,
// warnings that name a place in the art or none.
#pragma once

#include "ansi_image.h"
#include "art_view.h"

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

} // namespace cellview::ansi::fuzz
