#include "art/binary_text.h"

#include "art/binary_art.h"

namespace cellview::ansi {

// Binary text is text memory as it was: a character, then its attribute.
CellImage play_binary_text(const std::vector<uint8_t>& file, size_t length, int width,
                           std::vector<Diagnostic>& warnings)
{
    const size_t cells = length / 2;
    const long rows =
        static_cast<long>((cells + static_cast<size_t>(width) - 1) / static_cast<size_t>(width));
    CellStream stream(width, rows);
    for (size_t cell = 0; cell < cells && !stream.full(rows); ++cell)
        stream.put(make_cell(file[cell * 2], file[cell * 2 + 1]));
    return stream.take(rows, warnings);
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
