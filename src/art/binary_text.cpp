#include "art/binary_text.h"

#include <algorithm>

namespace cellview::ansi {

// Binary text is text memory as it was: a character, then its attribute.
CellImage play_binary_text(const std::vector<uint8_t>& file, size_t length, int width, bool& cut)
{
    const size_t cells = length / 2;
    const size_t rows = std::max<size_t>(1, (cells + width - 1) / width);
    cut = rows > static_cast<size_t>(TALLEST_VIEWED_ROWS);
    CellImage image(static_cast<int>(std::min<size_t>(rows, TALLEST_VIEWED_ROWS)));
    for (size_t cell = 0; cell < cells; ++cell) {
        const size_t row = cell / width;
        const size_t column = cell % width;
        if (row >= static_cast<size_t>(image.rows())) break;
        if (column >= static_cast<size_t>(COLUMNS)) continue;
        image.set(static_cast<int>(row), static_cast<int>(column),
                  make_cell(file[cell * 2], file[cell * 2 + 1]));
    }
    return image;
}

// Binary text holds the 1Ah marker as a character like any other: only
// the SAUCE record and its comments end it.
size_t binary_text_length(const std::vector<uint8_t>& file, const ArtExtent& extent)
{
    if (!extent.sauce) return file.size();
    size_t length = file.size() - SAUCE_RECORD_BYTES;
    const size_t comments = 5 + SAUCE_COMMENT_LINE_BYTES * extent.sauce->comment_lines;
    if (extent.sauce->comment_lines > 0 && length >= comments) length -= comments;
    // The marker that editors put before the record is not art.
    if (length > 0 && file[length - 1] == END_OF_ART) --length;
    return length;
}

} // namespace cellview::ansi
