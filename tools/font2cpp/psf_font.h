// PC Screen Font files (.psf, optionally gzipped) as the Linux console
// keeps them: version 1 (magic 36 04, 8 dots wide, 256 or 512 glyphs) and
// version 2 (magic 72 b5 4a 86, any size). Only the glyph bitmaps are read;
// the Unicode table that may follow them is not needed here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace font2cpp {

struct PsfFont {
    unsigned width = 0;
    unsigned height = 0;
    unsigned glyph_count = 0;
    unsigned bytes_per_glyph = 0;
    std::vector<uint8_t> bitmaps; // glyph after glyph, each row padded to whole bytes, bit 7 leftmost

    const uint8_t* glyph(unsigned index) const { return &bitmaps[index * bytes_per_glyph]; }
};

struct PsfResult {
    PsfFont font;
    std::string error; // empty when the file was read
};

// Parses the bytes of an uncompressed PSF file; `name` goes into the errors.
PsfResult parse_psf(const std::vector<uint8_t>& bytes, const std::string& name);

// Reads a PSF file, gunzipping it if it is compressed.
PsfResult read_psf_file(const std::string& path);

} // namespace font2cpp
