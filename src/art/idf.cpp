/*
 * Decodes an IDF file into a ViewedArt by working inward from both ends: the header gives the
 * width, the last bytes give the font and then the palette, and what lies between is cells. Both
 * failure checks come before the first write to `art`, so a refused file leaves it untouched. The
 * cells are then walked twice with the same run test, and CellStream turns the second walk into
 * the image.
 */
#include "art/idf.h"

#include "art/binary_art.h"

#include <cstring>

namespace cellview::ansi {
namespace {

// Split in two because a hex escape takes in the hex digits after it: "\x041." would be read as
// \x041.
constexpr char IDF_ID[] = "\x04"
                          "1.";
constexpr size_t ID_BYTES = 3;
constexpr size_t HEADER_BYTES = 12;
constexpr size_t LEFT_OFFSET = 4;
constexpr size_t RIGHT_OFFSET = 8;
constexpr int FONT_HEIGHT = 16;
constexpr size_t FONT_BYTES = 256 * FONT_HEIGHT;
constexpr size_t PALETTE_BYTES = 48;
constexpr uint8_t DAC_MASK = 0x3F;
// A run: character 01h with attribute 00h, a 16-bit count, then the cell
// to repeat.
constexpr uint8_t RUN_CHARACTER = 0x01;
constexpr uint8_t RUN_ATTRIBUTE = 0x00;
constexpr size_t RUN_BYTES = 6;

} // namespace

bool has_idf_header(const std::vector<uint8_t>& file)
{
    return file.size() >= HEADER_BYTES && std::memcmp(file.data(), IDF_ID, ID_BYTES) == 0;
}

bool read_idf(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not)
{
    if (length < HEADER_BYTES + FONT_BYTES + PALETTE_BYTES || !has_idf_header(file)) {
        why_not = "has no IDF header, font and palette";
        return false;
    }
    const long left = little_endian16_at(file, LEFT_OFFSET);
    const long right = little_endian16_at(file, RIGHT_OFFSET);
    if (right < left) {
        why_not = "gives its last column before its first";
        return false;
    }
    const long width = right - left + 1;
    // Cannot wrap below zero: the length check above leaves at least HEADER_BYTES here.
    const size_t cells_end = length - FONT_BYTES - PALETTE_BYTES;
    art.font =
        ArtFont{"IDF font", FONT_HEIGHT, 256,
                std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(cells_end),
                                     file.begin() + static_cast<std::ptrdiff_t>(cells_end + FONT_BYTES))};
    ArtPalette palette;
    for (size_t i = 0; i < PALETTE_BYTES; ++i)
        palette.dac[i] = file[cells_end + FONT_BYTES + i] & DAC_MASK;
    art.palette = palette;
    art.look.kind = ArtKind::BinaryText;
    art.look.width = static_cast<int>(std::min<long>(width, WIDEST_ART_COLUMNS));
    art.look.ice_colours = true;

    // The cells are read twice: once to count the rows, once to keep them.
    unsigned long cell_count = 0;
    // A run marker with fewer than RUN_BYTES left counts as a plain cell, and an odd last byte is
    // dropped. The loop below must decide alike, or the row count would not match the cells put.
    for (size_t at = HEADER_BYTES; at + 2 <= cells_end;) {
        const bool run =
            file[at] == RUN_CHARACTER && file[at + 1] == RUN_ATTRIBUTE && at + RUN_BYTES <= cells_end;
        cell_count += run ? little_endian16_at(file, at + 2) : 1;
        at += run ? RUN_BYTES : 2;
    }
    // Rounds up, so a part-filled last row counts: 161 cells at width 80 give (161 + 79) / 80 = 3
    // rows.
    const long rows = static_cast<long>((cell_count + static_cast<unsigned long>(width) - 1) /
                                        static_cast<unsigned long>(width));
    CellStream stream(width, rows);
    for (size_t at = HEADER_BYTES; at + 2 <= cells_end && !stream.full(rows);) {
        if (file[at] == RUN_CHARACTER && file[at + 1] == RUN_ATTRIBUTE && at + RUN_BYTES <= cells_end) {
            // Bytes 01 00 05 00 41 07 put character 41h in attribute 07h five times; a count of 0
            // puts nothing.
            const int count = little_endian16_at(file, at + 2);
            const uint16_t cell = make_cell(file[at + 4], file[at + 5]);
            for (int i = 0; i < count && !stream.full(rows); ++i)
                stream.put(cell);
            at += RUN_BYTES;
        } else {
            stream.put(make_cell(file[at], file[at + 1]));
            at += 2;
        }
    }
    art.image = stream.take(rows, art.warnings);
    return true;
}

} // namespace cellview::ansi
