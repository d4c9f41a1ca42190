// ansilove_agreement: how far the converter agrees with Debian's ansilove,
// cell by cell, on a corpus of art files (tests/fixtures/ansilove).
//
// ansilove draws PNG pictures, so both are compared as pictures drawn with
// ansilove's own font and palette: each of our cells is drawn from its
// glyph (taken from an ansilove picture of all 256 characters) in its two
// colours, and compared pixel for pixel with ansilove's 8x16 cell. Font
// differences therefore never count; a blank and a full block in the same
// colour agree, as they look the same.
//
// usage: ansilove_agreement [--all-agree] CORPUS_FOLDER [ANSILOVE]
// With --all-agree the exit status is 1 unless every cell agrees: the
// tests run it so on the part of the corpus where ansilove is right.
#include "art/art_view.h"

#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cellview::ansi::CellImage;

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int COLUMNS = 80;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB a pixel
};

std::optional<Picture> read_png(const std::string& path)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) return std::nullopt;
    Picture picture{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.rgb.push_back(static_cast<uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
    return picture;
}

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Picture> run_ansilove(const std::string& ansilove, const fs::path& art, const fs::path& png,
                                    const std::string& extra = "")
{
    const std::string command = ansilove + " -q -b 8 -S " + extra + " -o '" + png.string() + "' '" +
                                art.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return read_png(png.string());
}

// ansilove's font and palette, read back from its picture of binary text
// holding every character in white on black, then a full block in each of
// the 16 colours.
struct Reference {
    std::array<std::array<uint8_t, CELL_WIDTH * CELL_HEIGHT>, 256> glyphs{}; // 1: foreground pixel
    std::array<uint32_t, 16> palette{};
};

std::optional<Reference> read_reference(const std::string& ansilove, const fs::path& work)
{
    std::vector<uint8_t> pairs;
    for (int character = 0; character < 256; ++character)
        pairs.insert(pairs.end(), {static_cast<uint8_t>(character), 0x0F});
    for (int colour = 0; colour < 16; ++colour)
        pairs.insert(pairs.end(), {0xDB, static_cast<uint8_t>(colour)});
    pairs.resize(COLUMNS * 5 * 2, 0);
    const fs::path bin = work / "reference.bin";
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(pairs.data()), static_cast<std::streamsize>(pairs.size()));
    const std::optional<Picture> picture =
        run_ansilove(ansilove, bin, work / "reference.png", "-t bin -c 80");
    if (!picture) return std::nullopt;
    Reference reference;
    const auto pixel = [&](int cell, int x, int y) {
        const int column = cell % COLUMNS;
        const int row = cell / COLUMNS;
        return picture
            ->rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * picture->width + column * CELL_WIDTH + x)];
    };
    for (int colour = 0; colour < 16; ++colour)
        reference.palette[static_cast<size_t>(colour)] = pixel(256 + colour, 0, 0);
    for (int character = 0; character < 256; ++character) {
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            for (int x = 0; x < CELL_WIDTH; ++x) {
                reference.glyphs[static_cast<size_t>(character)][static_cast<size_t>(y * CELL_WIDTH + x)] =
                    pixel(character, x, y) == reference.palette[15];
            }
        }
    }
    return reference;
}

// Our cell drawn as ansilove would draw it.
uint32_t our_pixel(const Reference& reference, uint16_t cell, bool ice, int x, int y)
{
    const uint8_t character = cellview::ansi::character_of(cell);
    const uint8_t attribute = cellview::ansi::attribute_of(cell);
    const uint8_t foreground = attribute & 0x0F;
    const uint8_t background = ice ? attribute >> 4 : (attribute >> 4) & 0x07;
    const bool on = reference.glyphs[character][static_cast<size_t>(y * CELL_WIDTH + x)] != 0;
    return reference.palette[on ? foreground : background];
}

// The character ansilove drew in a cell, with its colours, for the report.
std::string describe_ansilove_cell(const Reference& reference, const Picture& picture, int row, int column)
{
    if (row * CELL_HEIGHT >= picture.height || column * CELL_WIDTH >= picture.width) return "nothing";
    const auto at = [&](int x, int y) {
        return picture
            .rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * picture.width + column * CELL_WIDTH + x)];
    };
    const auto index = [&](uint32_t rgb) {
        const auto found = std::find(reference.palette.begin(), reference.palette.end(), rgb);
        return static_cast<int>(found - reference.palette.begin());
    };
    for (int character = 0; character < 256; ++character) {
        const auto& glyph = reference.glyphs[static_cast<size_t>(character)];
        std::optional<uint32_t> front, back;
        bool fits = true;
        for (int y = 0; fits && y < CELL_HEIGHT; ++y) {
            for (int x = 0; fits && x < CELL_WIDTH; ++x) {
                std::optional<uint32_t>& side = glyph[static_cast<size_t>(y * CELL_WIDTH + x)] ? front : back;
                if (!side) side = at(x, y);
                fits = *side == at(x, y);
            }
        }
        if (!fits) continue;
        char text[48];
        std::snprintf(text, sizeof text, "%02X fg %d bg %d", character, front ? index(*front) : -1,
                      back ? index(*back) : -1);
        return text;
    }
    return "?";
}

struct Tally {
    long cells = 0;
    long agreeing = 0;
};

Tally compare(const Reference& reference, const fs::path& art_path, const std::string& ansilove,
              const fs::path& work)
{
    const std::vector<uint8_t> bytes = read_file(art_path);
    const cellview::ansi::ViewedArt ours = cellview::ansi::view_art(bytes, art_path.filename().string());
    const std::optional<Picture> theirs = run_ansilove(ansilove, art_path, work / "art.png");
    Tally tally;
    if (!theirs) {
        std::cout << art_path.filename().string() << ": ansilove drew nothing\n";
        return tally;
    }
    const int their_rows = theirs->height / CELL_HEIGHT;
    const int their_columns = theirs->width / CELL_WIDTH;
    const int rows = std::max(ours.image.rows(), their_rows);
    int reported = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const uint16_t cell = row < ours.image.rows() ? ours.image.at(row, column) : 0;
            bool same = true;
            for (int y = 0; same && y < CELL_HEIGHT; ++y) {
                for (int x = 0; same && x < CELL_WIDTH; ++x) {
                    const uint32_t their =
                        row < their_rows && column < their_columns
                            ? theirs->rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * theirs->width +
                                                              column * CELL_WIDTH + x)]
                            : reference.palette[0];
                    same = their == our_pixel(reference, cell, ours.look.ice_colours, x, y);
                }
            }
            ++tally.cells;
            tally.agreeing += same;
            if (!same && reported++ < 6) {
                std::printf("    row %d column %d: ours %02X attr %02X, ansilove %s\n", row + 1, column + 1,
                            cellview::ansi::character_of(cell), cellview::ansi::attribute_of(cell),
                            describe_ansilove_cell(reference, *theirs, row, column).c_str());
            }
        }
    }
    std::printf("%-28s %6.2f %%  (%ld of %ld cells; rows: ours %d, ansilove %d)\n",
                art_path.filename().string().c_str(), 100.0 * tally.agreeing / std::max(1L, tally.cells),
                tally.agreeing, tally.cells, ours.image.rows(), their_rows);
    return tally;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool all_must_agree = !arguments.empty() && arguments.front() == "--all-agree";
    if (all_must_agree) arguments.erase(arguments.begin());
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "usage: ansilove_agreement [--all-agree] CORPUS_FOLDER [ANSILOVE]\n";
        return 2;
    }
    const std::string ansilove = arguments.size() == 2 ? arguments[1] : "ansilove";
    const fs::path work = fs::temp_directory_path() / ("cellview-ansilove-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::optional<Reference> reference = read_reference(ansilove, work);
    if (!reference) {
        std::cerr << "ansilove_agreement: " << ansilove
                  << " did not run; is the Debian package ansilove installed?\n";
        fs::remove_all(work);
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(arguments[0]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    Tally total;
    for (const fs::path& file : files) {
        const Tally tally = compare(*reference, file, ansilove, work);
        total.cells += tally.cells;
        total.agreeing += tally.agreeing;
    }
    std::printf("all %zu files: %.2f %% of %ld cells agree\n", files.size(),
                100.0 * total.agreeing / std::max(1L, total.cells), total.cells);
    fs::remove_all(work);
    return all_must_agree && total.agreeing != total.cells ? 1 : 0;
}
