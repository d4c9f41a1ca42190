/*
 * Reads an XBin file into a cell image together with the palette and font it may carry. read_xbin
 * moves one offset, `at`, through header, palette, font and cells in that order, and each optional
 * part advances it only when its flag is set, so the order of the blocks is the file format
 * itself. Cells go to a CellStream either as plain pairs or through decode_compressed. A bad
 * header, palette or font refuses the file, while cell data that ends early only adds a warning.
 */
#include "art/xbin.h"

#include "art/binary_art.h"

#include <cstring>

namespace cellview::ansi {
namespace {

constexpr char XBIN_ID[] = "XBIN\x1a";
// Leaves out the literal's closing NUL, which is not in the file.
constexpr size_t ID_BYTES = 5;
constexpr size_t HEADER_BYTES = 11;
constexpr size_t WIDTH_OFFSET = 5;
constexpr size_t HEIGHT_OFFSET = 7;
constexpr size_t FONT_HEIGHT_OFFSET = 9;
constexpr size_t FLAGS_OFFSET = 10;

constexpr uint8_t FLAG_PALETTE = 0x01;
constexpr uint8_t FLAG_FONT = 0x02;
constexpr uint8_t FLAG_COMPRESSED = 0x04;
constexpr uint8_t FLAG_NON_BLINK = 0x08;
constexpr uint8_t FLAG_512_CHARACTERS = 0x10;

constexpr size_t PALETTE_BYTES = 48;
constexpr uint8_t DAC_MASK = 0x3F;
constexpr int TALLEST_FONT = 32;

// A compressed run: its kind in the top two bits, its length - 1 below.
constexpr uint8_t RUN_KIND_SHIFT = 6;
// The stored value is one less than the length, so 0 to 63 stand for 1 to 64.
constexpr uint8_t RUN_LENGTH_MASK = 0x3F;
enum RunKind : uint8_t {
    RUN_PLAIN = 0,          // `length` character and attribute pairs
    RUN_SAME_CHARACTER = 1, // one character, then `length` attributes
    RUN_SAME_ATTRIBUTE = 2, // one attribute, then `length` characters
    RUN_SAME_CELL = 3,      // one character and attribute, `length` times
};

// Decodes compressed cells from `at` until the image is full or the bytes
// end; false when a run is cut off by the end.
bool decode_compressed(const std::vector<uint8_t>& file, size_t at, size_t end, long height,
                       CellStream& cells)
{
    // Fullness is tested between runs, not within them, so the last run may put cells beyond the
    // final row.
    while (at < end && !cells.full(height)) {
        // For example 45h is 01 000101b: kind 1 and length 5 + 1 = 6, so one character and six
        // attributes follow.
        const uint8_t run = file[at++];
        const int length = (run & RUN_LENGTH_MASK) + 1;
        switch (run >> RUN_KIND_SHIFT) {
        case RUN_PLAIN:
            for (int i = 0; i < length; ++i, at += 2) {
                // Tested for each pair, so the cells before the cut are already in the stream when
                // this returns false.
                if (at + 2 > end) return false;
                cells.put(make_cell(file[at], file[at + 1]));
            }
            break;
        case RUN_SAME_CHARACTER: {
            if (at + 1 > end) return false;
            const uint8_t character = file[at++];
            for (int i = 0; i < length; ++i, ++at) {
                if (at >= end) return false;
                cells.put(make_cell(character, file[at]));
            }
            break;
        }
        case RUN_SAME_ATTRIBUTE: {
            if (at + 1 > end) return false;
            const uint8_t attribute = file[at++];
            for (int i = 0; i < length; ++i, ++at) {
                if (at >= end) return false;
                cells.put(make_cell(file[at], attribute));
            }
            break;
        }
        // Two bits leave only RUN_SAME_CELL here. Its pair is read `length` times but stored once,
        // so `at` moves on after the loop.
        default:
            if (at + 2 > end) return false;
            for (int i = 0; i < length; ++i)
                cells.put(make_cell(file[at], file[at + 1]));
            at += 2;
            break;
        }
    }
    return true;
}

} // namespace

bool has_xbin_header(const std::vector<uint8_t>& file)
{
    return file.size() >= HEADER_BYTES && std::memcmp(file.data(), XBIN_ID, ID_BYTES) == 0;
}

bool read_xbin(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not)
{
    // `length` can be less than the file's size, so it needs a check of its own besides the one in
    // has_xbin_header.
    if (length < HEADER_BYTES || !has_xbin_header(file)) {
        why_not = "has no XBin header";
        return false;
    }
    const long width = little_endian16_at(file, WIDTH_OFFSET);
    const long height = little_endian16_at(file, HEIGHT_OFFSET);
    const int font_height = file[FONT_HEIGHT_OFFSET];
    const uint8_t flags = file[FLAGS_OFFSET];
    // The font height matters only when a font follows; without one, any value is accepted.
    if ((flags & FLAG_FONT) != 0 && (font_height < 1 || font_height > TALLEST_FONT)) {
        why_not = "gives a font of " + std::to_string(font_height) + " scan lines; XBin fonts have 1 to 32";
        return false;
    }
    size_t at = HEADER_BYTES;
    if ((flags & FLAG_PALETTE) != 0) {
        if (at + PALETTE_BYTES > length) {
            why_not = "ends inside its XBin palette";
            return false;
        }
        ArtPalette palette;
        for (size_t i = 0; i < PALETTE_BYTES; ++i)
            palette.dac[i] = file[at + i] & DAC_MASK;
        // Set before the font is checked, so `art` can already hold this palette when the function
        // returns false.
        art.palette = palette;
        at += PALETTE_BYTES;
    }
    if ((flags & FLAG_FONT) != 0) {
        const int glyphs = (flags & FLAG_512_CHARACTERS) != 0 ? 512 : 256;
        // One byte per scan line of each glyph: 256 glyphs of 16 lines take 4096 bytes.
        const size_t font_bytes = static_cast<size_t>(glyphs) * static_cast<size_t>(font_height);
        if (at + font_bytes > length) {
            why_not = "ends inside its XBin font";
            return false;
        }
        art.font = ArtFont{"XBin font", font_height, glyphs,
                           std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at),
                                                file.begin() + static_cast<std::ptrdiff_t>(at + font_bytes))};
        at += font_bytes;
    }
    art.look.kind = ArtKind::BinaryText;
    art.look.width = static_cast<int>(std::min<long>(std::max(1L, width), WIDEST_ART_COLUMNS));
    art.look.ice_colours = (flags & FLAG_NON_BLINK) != 0;

    // As many rows as the data can fill, however tall the header says the
    // art is: a compressed byte gives at most 64 cells of a 3-byte run.
    const unsigned long data_bytes = length - at;
    const unsigned long most_cells =
        (flags & FLAG_COMPRESSED) != 0 ? data_bytes / 3 * 64 + 64 : data_bytes / 2;
    // 4000 bytes of plain data hold 2000 cells, which at width 80 is 25 rows, plus 1 for a part
    // row: a header that claims 1000 rows gets 26. The max keeps a width of 0 from dividing by
    // zero.
    const long rows = std::min<long>(
        height, static_cast<long>(most_cells / static_cast<unsigned long>(std::max(1L, width))) + 1);
    CellStream cells(width, rows);
    bool whole = true;
    if ((flags & FLAG_COMPRESSED) != 0) {
        whole = decode_compressed(file, at, length, rows, cells);
    } else {
        for (; at + 2 <= length && !cells.full(rows); at += 2)
            cells.put(make_cell(file[at], file[at + 1]));
    }
    // Taken from the header's height, not the reduced `rows`, so a tall header with little data
    // still gets its warning.
    const unsigned long expected = static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
    if (!whole || (cells.written() < expected && !cells.full(rows))) {
        art.warnings.push_back({0, 0,
                                "the XBin data ends after " + std::to_string(cells.written()) + " of its " +
                                    std::to_string(expected) + " cells"});
    }
    art.image = cells.take(rows, art.warnings);
    return true;
}

} // namespace cellview::ansi
