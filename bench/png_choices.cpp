// png_choices: what each zlib level, strategy and set of PNG filters costs
// and saves on whole pages of text art, to choose how snapshot compresses.
// Every page is drawn once; then each choice encodes all of them, the best
// of seven runs timed.
//
// usage: png_choices FILE... | FOLDER...
//
// Measured on the shipped issue and the test art (src/content
// tests/fixtures/art: 21 pages of art and the folder's CMakeLists.txt, read
// as plain text, 11.0 million pixels at 4 bits a pixel) on
// a busy 15-core machine:
//
//   level  strategy  filters     KiB      ms
//   1      default   none        290    20.8
//   2      default   none        255    21.0
//   3      default   none        234    23.2   <- chosen
//   4      default   none        222    27.9
//   5      default   none        198    33.9
//   6      default   none        176    47.1   (zlib's default)
//   9      default   none        162   292.7
//   1      rle       none        631    23.9
//   1      filtered  none        290    19.9
//   1      default   paeth       329    30.2
//   1      default   all         291    43.6
//   6      default   sub         205    46.0
//   6      default   all         205    66.4
//
// Text art at 4 bits a pixel is short runs that repeat every character
// row: zlib's fast levels (1-3, which take the first match they find) find
// most of them, and level 3 is where they stop paying: a fifth smaller than
// level 1 for a tenth more time, where level 5 takes half as much again
// and level 6 twice the time for a quarter less. Filters do not pay at
// all: a line of a glyph differs from the line above it by the glyph, and
// filtering only moves that difference about (every filter makes the file
// bigger at level 1), while letting libpng try them all doubles the time.
// RLE alone misses the repeats a row apart: twice as big.
#include "art/art_view.h"
#include "host/issue/art_files.h"
#include "host/snapshot/picture_lines.h"
#include "host/snapshot/png_file.h"
#include "host/snapshot/whole_pages.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Choice {
    const char* strategy_name;
    const char* filters_name;
    host::PngCompression compression;
};

// The colour numbers of every page, drawn once.
struct DrawnPage {
    unsigned width;
    unsigned height;
    std::vector<host::PaletteColour> palette;
    std::vector<uint8_t> pixels;
};

class DrawnLines : public host::PictureLines {
  public:
    explicit DrawnLines(const DrawnPage& page) : page_(page) {}
    unsigned width() const override { return page_.width; }
    unsigned height() const override { return page_.height; }
    const std::vector<host::PaletteColour>& palette() const override { return page_.palette; }
    void line(unsigned y, uint8_t* out) override
    {
        std::copy_n(&page_.pixels[size_t{y} * page_.width], page_.width, out);
    }

  private:
    const DrawnPage& page_;
};

} // namespace

int main(int argc, char** argv)
{
    const host::issue::ReadArt read =
        host::issue::read_art_paths(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& error : read.errors)
        std::cerr << "png_choices: " << error << '\n';
    if (read.files.empty() || !read.errors.empty()) {
        std::cerr << "usage: png_choices FILE... | FOLDER...\n";
        return 2;
    }
    std::vector<DrawnPage> pages;
    size_t pixels = 0;
    for (const host::issue::ArtFile& file : read.files) {
        std::vector<std::string> warnings;
        const pc::TextPage page = host::page_of_art(cellview::ansi::view_art(file.bytes, file.name),
                                                    file.bytes, file.name, warnings);
        const auto lines = host::page_lines(page);
        DrawnPage drawn{lines->width(), lines->height(), lines->palette(), {}};
        drawn.pixels.resize(size_t{drawn.width} * drawn.height);
        for (unsigned y = 0; y < drawn.height; ++y)
            lines->line(y, &drawn.pixels[size_t{y} * drawn.width]);
        pixels += drawn.pixels.size();
        pages.push_back(std::move(drawn));
    }
    std::printf("%zu pages, %.1f million pixels\n", pages.size(), pixels / 1e6);
    std::printf("level  strategy  filters     KiB      ms\n");

    std::vector<Choice> choices;
    for (int level : {1, 2, 3, 4, 5, 6, 9})
        choices.push_back({"default", "none", {level, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE}});
    choices.push_back({"rle", "none", {1, Z_RLE, PNG_FILTER_NONE}});
    choices.push_back({"filtered", "none", {1, Z_FILTERED, PNG_FILTER_NONE}});
    for (int level : {1, 6}) {
        choices.push_back({"default", "sub", {level, Z_DEFAULT_STRATEGY, PNG_FILTER_SUB}});
        choices.push_back({"default", "up", {level, Z_DEFAULT_STRATEGY, PNG_FILTER_UP}});
        choices.push_back({"default", "paeth", {level, Z_DEFAULT_STRATEGY, PNG_FILTER_PAETH}});
        choices.push_back({"default", "all", {level, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS}});
    }
    for (const Choice& choice : choices) {
        double best_ms = 1e9;
        size_t bytes = 0;
        for (int run = 0; run < 7; ++run) {
            bytes = 0;
            const auto start = std::chrono::steady_clock::now();
            for (const DrawnPage& page : pages) {
                DrawnLines lines(page);
                std::string png;
                std::string error;
                if (!host::encode_png(lines, choice.compression, png, error)) {
                    std::cerr << "png_choices: " << error << '\n';
                    return 1;
                }
                bytes += png.size();
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best_ms = std::min(best_ms, took.count());
        }
        std::printf("%-6d %-9s %-9s %6zu %7.1f%s\n", choice.compression.level, choice.strategy_name,
                    choice.filters_name, bytes / 1024, best_ms,
                    choice.compression.level == host::art_compression().level &&
                            choice.compression.strategy == host::art_compression().strategy &&
                            choice.compression.filters == host::art_compression().filters
                        ? "   <- chosen"
                        : "");
    }
    return 0;
}
