// Arbitrary art with an arbitrary SAUCE record after it, through the
// converter for viewing and through the strict one an issue folder uses:
// never a crash; the viewed image is within its bounds whatever the record
// claims (width, font, data type, comments); the strict image keeps its
// height and, with a closing row, leaves that row zero cells.
#include "art/ansi.h"
#include "art/ansi_image.h"
#include "art/art_view.h"
#include "art/sauce.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace cellview::ansi;

namespace {

constexpr size_t RECORD_BYTES = 128;
constexpr int LARGEST_FUZZED_ROWS = 60;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + RECORD_BYTES) return 0;
    // The first byte picks the height and the strict converter's options;
    // the last 128 bytes are the record, marked as one.
    const uint8_t choice = data[0];
    std::vector<uint8_t> file(data + 1, data + size);
    const size_t record = file.size() - RECORD_BYTES;
    const char mark[] = "SAUCE00";
    for (size_t i = 0; i < sizeof mark - 1; ++i)
        file[record + i] = static_cast<uint8_t>(mark[i]);
    if (choice & 0x80 && record > 0) file[record - 1] = END_OF_ART;

    const ViewedArt viewed = view_art(file, choice & 1 ? "fuzz.bin" : "fuzz.ans");
    if (viewed.image.rows() < 1 || viewed.image.rows() > TALLEST_VIEWED_ROWS) __builtin_trap();
    // As wide as the art, within the widest a file may describe.
    if (viewed.image.columns() < 1 || viewed.image.columns() > WIDEST_ART_COLUMNS) __builtin_trap();
    if (viewed.image.bytes().size() !=
        static_cast<size_t>(viewed.image.rows()) * static_cast<size_t>(viewed.image.columns()) * 2)
        __builtin_trap();
    if (viewed.warnings.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    if (viewed.look.width < 1 || viewed.look.width > WIDEST_ART_COLUMNS * 2) __builtin_trap();
    not_text_art(file, "fuzz.ans");

    AnsiOptions options;
    options.rows = 1 + (choice >> 1) % LARGEST_FUZZED_ROWS;
    options.closing_row = (choice & 2) != 0;
    options.ice_colours = viewed.look.ice_colours;
    options.width = viewed.look.width;
    const ImageResult strict = convert_ansi_image(file, options);
    if (strict.image.rows() != options.rows) __builtin_trap();
    if (strict.faults.size() > FAULTS_SHOWN_PER_FILE + 1) __builtin_trap();
    if (strict.ok() && options.closing_row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (strict.image.at(options.rows - 1, column) != 0) __builtin_trap();
        }
    }
    return 0;
}
