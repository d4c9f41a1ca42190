/*
 * Fills `art` from the file in fixed order: 16 of the stored colours, the font, then the character
 * and attribute pairs that run to `length`. The length test comes before any write to `art`, so a
 * refused file leaves it as it was. `length` must not exceed the size of `file`, because the reads
 * are bounded by `length` alone.
 */
#include "art/adf.h"

#include "art/binary_art.h"

namespace cellview::ansi {
namespace {

constexpr size_t PALETTE_OFFSET = 1;
constexpr size_t PALETTE_COLOURS = 64;
// 1 + 64 * 3 = 193; with 4096 bytes of font the cells then begin at 4289.
constexpr size_t FONT_OFFSET = PALETTE_OFFSET + PALETTE_COLOURS * 3;
constexpr int FONT_HEIGHT = 16;
constexpr size_t FONT_BYTES = 256 * FONT_HEIGHT;
constexpr size_t CELLS_OFFSET = FONT_OFFSET + FONT_BYTES;
constexpr int ADF_COLUMNS = 80;
constexpr uint8_t DAC_MASK = 0x3F;

// Which of the 64 EGA colours the 16 attribute colours are, as the EGA's
// own palette registers set them: the dark eight, with brown at 20, then
// the bright eight from 56.
constexpr uint8_t ATTRIBUTE_COLOUR_INDEX[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

} // namespace

bool read_adf(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not)
{
    if (length < CELLS_OFFSET) {
        why_not = "is too short for ADF's palette and font (" + std::to_string(CELLS_OFFSET) + " bytes)";
        return false;
    }
    ArtPalette palette;
    for (size_t colour = 0; colour < 16; ++colour) {
        // Attribute colour 6 is EGA colour 20, so its three parts start at 1 + 20 * 3 = 61.
        const size_t from = PALETTE_OFFSET + ATTRIBUTE_COLOUR_INDEX[colour] * 3u;
        for (size_t part = 0; part < 3; ++part)
            palette.dac[colour * 3 + part] = file[from + part] & DAC_MASK;
    }
    art.palette = palette;
    art.font = ArtFont{"ADF font", FONT_HEIGHT, 256,
                       std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(FONT_OFFSET),
                                            file.begin() + static_cast<std::ptrdiff_t>(CELLS_OFFSET))};
    art.look.kind = ArtKind::BinaryText;
    art.look.width = ADF_COLUMNS;
    art.look.ice_colours = true;
    const size_t cells = (length - CELLS_OFFSET) / 2;
    // Rounds up, so 81 cells take 2 rows. An odd last byte is half a cell: the division drops it,
    // and so does the loop's `at + 2 <= length`.
    const long rows = static_cast<long>((cells + ADF_COLUMNS - 1) / ADF_COLUMNS);
    CellStream stream(ADF_COLUMNS, rows);
    for (size_t at = CELLS_OFFSET; at + 2 <= length && !stream.full(rows); at += 2)
        stream.put(make_cell(file[at], file[at + 1]));
    art.image = stream.take(rows, art.warnings);
    return true;
}

} // namespace cellview::ansi
