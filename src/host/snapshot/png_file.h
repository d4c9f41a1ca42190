// Writes a picture as a PNG file, encoded once, line by line as the
// picture hands its lines over: a palette picture with its colours (4 bits
// a pixel for up to 16 colours, as text art always is), else 8-bit RGB.
#pragma once

#include "host/snapshot/picture_lines.h"

#include <string>

namespace host {

// How the lines are compressed: zlib's level (0-9) and strategy, and the
// PNG filters libpng may choose from for each line (PNG_FILTER_* bits).
struct PngCompression {
    int level;
    int strategy;
    int filters;
};

// What text art compresses best with for its time: see bench/png_choices.cpp.
PngCompression art_compression();

// The PNG file of `picture`, in memory; false and why in `error` when it
// cannot be made.
bool encode_png(PictureLines& picture, const PngCompression& compression, std::string& bytes,
                std::string& error);

// Writes `picture` to `path` with art_compression(), as any output file is
// written; on failure returns false and says why in `error`.
bool write_png(const std::string& path, PictureLines& picture, std::string& error);

} // namespace host
