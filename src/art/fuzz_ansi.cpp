// Arbitrary bytes through the converter: it must never crash, an image it
// builds without a fault must keep the rules it claims to enforce, and
// viewing must give an image for any bytes at all.
#include "art/ansi.h"
#include "art/ansi_image.h"
#include "art/art_view.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace cellview::ansi;

namespace {

constexpr int LARGEST_FUZZED_ROWS = 64;

bool rules_hold(const CellImage& image)
{
    const int last_row = image.rows() - 1;
    for (int row = 0; row < image.rows(); ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const uint16_t cell = image.at(row, column);
            if (row == last_row && cell != 0) return false;
            if ((attribute_of(cell) & BLINK_BIT) != 0) return false;
        }
    }
    return true;
}

bool positions_valid(const std::vector<Diagnostic>& faults, int widest = COLUMNS)
{
    for (const Diagnostic& fault : faults) {
        if (fault.row < 0 || fault.column < 0 || fault.column > widest) return false;
        if ((fault.row == 0) != (fault.column == 0)) return false;
        if (fault.message.empty()) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the height, so one-row images are fuzzed as well
    // as tall ones.
    const int rows = 1 + data[0] % LARGEST_FUZZED_ROWS;
    const std::vector<uint8_t> file(data + 1, data + size);

    const ImageResult result = convert_ansi_image(file, rows);
    if (result.image.rows() != rows) __builtin_trap();
    if (result.faults.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    if (!positions_valid(result.faults)) __builtin_trap();
    if (result.ok() && !rules_hold(result.image)) __builtin_trap();

    static const std::vector<MenuBar> bars = {{57, 2, 11}, {0, 0, COLUMNS}, {75, 24, 6}, {10, 40, 4}};
    const ImageResult menu = convert_ansi_menu(file, rows, bars);
    if (menu.faults.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    if (!positions_valid(menu.faults)) __builtin_trap();
    for (const Diagnostic& fault : menu.faults)
        format_diagnostic("fuzz.ans", fault);

    // The first byte's low bit also picks whether the name asks for binary text.
    const ViewedArt viewed = view_art(file, data[0] & 1 ? "fuzz.bin" : "fuzz.ans");
    if (viewed.image.rows() < 1 || viewed.image.rows() > TALLEST_VIEWED_ROWS) __builtin_trap();
    if (viewed.warnings.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    if (!positions_valid(viewed.warnings, WIDEST_ART_COLUMNS)) __builtin_trap();
    not_text_art(file, "fuzz.ans");
    return 0;
}
