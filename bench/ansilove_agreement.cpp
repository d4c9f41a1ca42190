// ansilove_agreement: how far the converter agrees with Debian's ansilove,
// cell by cell, on a corpus of art files (tests/fixtures/ansilove).
//
// ansilove draws PNG pictures, so both are compared as pictures drawn with
// ansilove's own font and palette: each of our cells is drawn from its
// glyph (taken from an ansilove picture of all 256 characters) in its two
// colours, and compared pixel for pixel with ansilove's 8x16 cell. Font
// differences therefore never count; a blank and a full block in the same
// colour agree, as they look the same. Art that brings its own font (of 16
// scan lines) or palette, as XBin, ADF, IDF and Tundra do, is drawn in
// them, as ansilove draws it: so the fonts and palettes read are compared
// too.
//
// usage: ansilove_agreement [--all-agree] [--dots-shown] CORPUS_FOLDER [ANSILOVE]
// With --all-agree the exit status is 1 unless every cell agrees: the
// tests run it so on the part of the corpus where ansilove is right. With
// --dots-shown each file is compared at the dots its page is shown with
// (ansilove -b 9, or -b 8 where SAUCE asks for 8-dot letters and for the
// 8-dot formats), the ninth column drawn as a VGA draws it; else every
// file at 8 dots.
#include "art/art_format.h"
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

constexpr int WIDEST_CELL = 9;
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
                                    int dots, const std::string& extra = "")
{
    const std::string command = ansilove + " -q -b " + std::to_string(dots) + " -S " + extra + " -o '" +
                                png.string() + "' '" + art.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return read_png(png.string());
}

// ansilove's font and palette, read back from its picture of binary text
// holding every character in white on black, then a full block in each of
// the 16 colours.
struct Reference {
    int dots = 8;                                                             // the cell's width
    std::array<std::array<uint8_t, WIDEST_CELL * CELL_HEIGHT>, 256> glyphs{}; // 1: foreground pixel
    std::array<uint32_t, 16> palette{};
};

std::optional<Reference> read_reference(const std::string& ansilove, const fs::path& work, int dots)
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
        run_ansilove(ansilove, bin, work / "reference.png", dots, "-t bin -c 80");
    if (!picture) return std::nullopt;
    Reference reference;
    reference.dots = dots;
    const auto pixel = [&](int cell, int x, int y) {
        const int column = cell % COLUMNS;
        const int row = cell / COLUMNS;
        return picture
            ->rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * picture->width + column * dots + x)];
    };
    for (int colour = 0; colour < 16; ++colour)
        reference.palette[static_cast<size_t>(colour)] = pixel(256 + colour, 0, 0);
    for (int character = 0; character < 256; ++character) {
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            for (int x = 0; x < dots; ++x) {
                reference.glyphs[static_cast<size_t>(character)][static_cast<size_t>(y * dots + x)] =
                    pixel(character, x, y) == reference.palette[15];
            }
        }
    }
    return reference;
}

// A 6-bit DAC value at 8 bits, as ansilove widens a file's palette.
uint32_t widened(const cellview::ansi::ArtPalette& palette, int colour)
{
    uint32_t rgb = 0;
    for (int part = 0; part < 3; ++part) {
        const uint32_t six = palette.dac[static_cast<size_t>(colour * 3 + part)];
        rgb = rgb << 8 | (six << 2 | six >> 4);
    }
    return rgb;
}

// Our cell drawn as ansilove would draw it: in the art's own font (where it
// has 16 scan lines, as ansilove's cells do) and palette, else ansilove's.
uint32_t our_pixel(const Reference& reference, const cellview::ansi::ViewedArt& art, uint16_t cell, int x,
                   int y)
{
    const uint8_t character = cellview::ansi::character_of(cell);
    const uint8_t attribute = cellview::ansi::attribute_of(cell);
    const uint8_t foreground = attribute & 0x0F;
    const uint8_t background = art.look.ice_colours ? attribute >> 4 : (attribute >> 4) & 0x07;
    bool on = reference.glyphs[character][static_cast<size_t>(y * reference.dots + x)] != 0;
    if (art.font && art.font->height == CELL_HEIGHT) {
        // A VGA's ninth column repeats the eighth for the line characters
        // C0h-DFh, and is background for the others.
        const bool line_character = character >= 0xC0 && character <= 0xDF;
        const int dot = x < 8 ? x : line_character ? 7 : -1;
        const size_t glyph = character + (art.font->glyphs == 512 && (attribute & 0x08) != 0 ? 256u : 0u);
        on = dot >= 0 && (art.font->bits[glyph * CELL_HEIGHT + static_cast<size_t>(y)] & (0x80 >> dot)) != 0;
    }
    const int colour = on ? foreground : background;
    return art.palette ? widened(*art.palette, colour) : reference.palette[static_cast<size_t>(colour)];
}

// The character ansilove drew in a cell, with its colours, for the report.
std::string describe_ansilove_cell(const Reference& reference, const Picture& picture, int row, int column)
{
    const int dots = reference.dots;
    if (row * CELL_HEIGHT >= picture.height || column * dots >= picture.width) return "nothing";
    const auto at = [&](int x, int y) {
        return picture.rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * picture.width + column * dots + x)];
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
            for (int x = 0; fits && x < dots; ++x) {
                std::optional<uint32_t>& side = glyph[static_cast<size_t>(y * dots + x)] ? front : back;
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

// `references` holds ansilove's 8-dot cells, and its 9-dot ones when each
// file is compared at the dots its page is shown with: 8 where SAUCE asks
// for 8, else 9.
Tally compare(const std::vector<Reference>& references, const fs::path& art_path, const std::string& ansilove,
              const fs::path& work)
{
    const std::vector<uint8_t> bytes = read_file(art_path);
    const cellview::ansi::ViewedArt ours = cellview::ansi::view_art(bytes, art_path.filename().string());
    // XBin, ADF, IDF and Tundra are 8-dot formats; ansilove draws them so
    // whatever it is asked.
    const cellview::ansi::ArtFormat format =
        cellview::ansi::choose_format(bytes, cellview::ansi::locate_art(bytes), art_path.filename().string())
            .format;
    const bool eight_dot_format =
        format == cellview::ansi::ArtFormat::XBin || format == cellview::ansi::ArtFormat::Adf ||
        format == cellview::ansi::ArtFormat::Idf || format == cellview::ansi::ArtFormat::Tundra;
    const Reference& reference = references.size() > 1 && ours.look.letter_spacing != 8 && !eight_dot_format
                                     ? references[1]
                                     : references[0];
    const int dots = reference.dots;
    const std::optional<Picture> theirs = run_ansilove(ansilove, art_path, work / "art.png", dots);
    Tally tally;
    if (!theirs) {
        // Every cell of ours disagrees with a picture that is not there.
        std::cout << art_path.filename().string() << ": ansilove drew nothing\n";
        tally.cells = static_cast<long>(ours.image.rows()) * COLUMNS;
        return tally;
    }
    const int their_rows = theirs->height / CELL_HEIGHT;
    const int their_columns = theirs->width / dots;
    const int rows = std::max(ours.image.rows(), their_rows);
    int reported = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const uint16_t cell = row < ours.image.rows() ? ours.image.at(row, column) : 0;
            bool same = true;
            for (int y = 0; same && y < CELL_HEIGHT; ++y) {
                for (int x = 0; same && x < dots; ++x) {
                    const uint32_t their =
                        row < their_rows && column < their_columns
                            ? theirs->rgb[static_cast<size_t>((row * CELL_HEIGHT + y) * theirs->width +
                                                              column * dots + x)]
                            : reference.palette[0];
                    same = their == our_pixel(reference, ours, cell, x, y);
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
    std::printf("%-28s %6.2f %%  (%ld of %ld cells at %d dots; rows: ours %d, ansilove %d)\n",
                art_path.filename().string().c_str(), 100.0 * tally.agreeing / std::max(1L, tally.cells),
                tally.agreeing, tally.cells, dots, ours.image.rows(), their_rows);
    return tally;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool all_must_agree = !arguments.empty() && arguments.front() == "--all-agree";
    if (all_must_agree) arguments.erase(arguments.begin());
    const bool dots_shown = !arguments.empty() && arguments.front() == "--dots-shown";
    if (dots_shown) arguments.erase(arguments.begin());
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "usage: ansilove_agreement [--all-agree] [--dots-shown] CORPUS_FOLDER [ANSILOVE]\n";
        return 2;
    }
    const std::string ansilove = arguments.size() == 2 ? arguments[1] : "ansilove";
    const fs::path work = fs::temp_directory_path() / ("cellview-ansilove-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::vector<Reference> references;
    for (int dots : dots_shown ? std::vector<int>{8, 9} : std::vector<int>{8}) {
        if (std::optional<Reference> reference = read_reference(ansilove, work, dots))
            references.push_back(*reference);
    }
    if (references.size() != (dots_shown ? 2u : 1u)) {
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
        const Tally tally = compare(references, file, ansilove, work);
        total.cells += tally.cells;
        total.agreeing += tally.agreeing;
    }
    std::printf("all %zu files: %.2f %% of %ld cells agree\n", files.size(),
                100.0 * total.agreeing / std::max(1L, total.cells), total.cells);
    fs::remove_all(work);
    return all_must_agree && total.agreeing != total.cells ? 1 : 0;
}
