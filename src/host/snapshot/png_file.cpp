#include "host/snapshot/png_file.h"

#include "output_file/output_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace host {

namespace {

// libpng reports a failure by jumping back to the setjmp of the call that
// failed; the message is kept for the caller.
struct Failure {
    std::jmp_buf jump;
    char message[256] = "";
};

void on_error(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp) {}

// The fewest bits a pixel that can number `colours` colours.
int bit_depth_for(size_t colours)
{
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

// Colour numbers, one a byte, packed in place to `bits` (1, 2 or 4) a
// pixel, the leftmost in the high bits; libpng's own packing takes a
// fifth of the time of a whole page.
void pack(uint8_t* line, unsigned width, int bits)
{
    if (bits == 4) {
        const unsigned pairs = width / 2;
        for (unsigned to = 0; to < pairs; ++to)
            line[to] = static_cast<uint8_t>(line[to * 2] << 4 | line[to * 2 + 1]);
        if (width % 2 != 0) line[pairs] = static_cast<uint8_t>(line[width - 1] << 4);
        return;
    }
    const unsigned per_byte = 8u / static_cast<unsigned>(bits);
    for (unsigned x = 0, to = 0; x < width; x += per_byte, ++to) {
        unsigned byte = 0;
        for (unsigned i = 0; i < per_byte; ++i)
            byte = byte << bits | (x + i < width ? line[x + i] : 0u);
        line[to] = static_cast<uint8_t>(byte);
    }
}

// Everything between the setjmp and a jump back is plain data, so that the
// jump leaves nothing behind but what png_destroy_write_struct frees.
bool encode(png_structp png, png_infop info, PictureLines& picture, const PngCompression& compression,
            uint8_t* line, std::string& bytes, Failure& failure)
{
    if (setjmp(failure.jump) != 0) return false;
    png_set_write_fn(png, &bytes, append, flush);
    png_set_compression_level(png, compression.level);
    png_set_compression_strategy(png, compression.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    const std::vector<PaletteColour>& palette = picture.palette();
    if (palette.empty()) {
        png_set_IHDR(png, info, picture.width(), picture.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    } else {
        png_set_IHDR(png, info, picture.width(), picture.height(), bit_depth_for(palette.size()),
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_color colours[256];
        for (size_t i = 0; i < palette.size(); ++i)
            colours[i] = png_color{palette[i][0], palette[i][1], palette[i][2]};
        png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    const int bits = palette.empty() ? 8 : bit_depth_for(palette.size());
    for (unsigned y = 0; y < picture.height(); ++y) {
        picture.line(y, line);
        if (bits < 8) pack(line, picture.width(), bits);
        png_write_row(png, line);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

// The last of zlib's fast levels and no filters: chosen by
// bench/png_choices on whole pages of art, where the table is.
PngCompression art_compression()
{
    constexpr int LAST_FAST_LEVEL = 3;
    return PngCompression{LAST_FAST_LEVEL, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE};
}

bool encode_png(PictureLines& picture, const PngCompression& compression, std::string& bytes,
                std::string& error)
{
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<uint8_t> line(picture.line_bytes());
    bytes.clear();
    const bool made = encode(png, info, picture, compression, line.data(), bytes, failure);
    png_destroy_write_struct(&png, &info);
    if (!made) error = failure.message;
    return made;
}

bool write_png(const std::string& path, PictureLines& picture, std::string& error)
{
    std::string bytes;
    if (!encode_png(picture, art_compression(), bytes, error)) {
        error = path + ": cannot be made: " + error;
        return false;
    }
    return cellview::write_output_file(path, bytes, error);
}

} // namespace host
