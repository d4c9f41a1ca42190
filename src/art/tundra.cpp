/*
 * Turns a stream of Tundra commands with 24-bit colours into a VGA cell image with a 16-colour
 * palette of its own. read_tundra goes over the art twice, since the palette can only be chosen
 * once the uses of each colour are counted: first it runs the commands and keeps cells in full
 * colour, then it writes them with attributes that index the palette. In between, most_used picks
 * the palette, onto which nearest then maps each cell's colours. says_colours_merged knows the
 * warning by its text alone.
 */
#include "art/tundra.h"

#include "art/binary_art.h"

#include <cstring>
#include <map>

namespace cellview::ansi {
namespace {

// The hex escape stops at the T, which is no hex digit, so this is one byte and eight characters,
// the 9 of HEADER_BYTES.
constexpr char TUNDRA_ID[] = "\x18TUNDRA24";
constexpr size_t HEADER_BYTES = 9;
constexpr int TUNDRA_COLUMNS = 80;
constexpr uint8_t MOVE = 0x01;
constexpr uint8_t FOREGROUND = 0x02;
constexpr uint8_t BACKGROUND = 0x04;
constexpr uint8_t BOTH = 0x06;
constexpr size_t COLOUR_BYTES = 4; // 00h, red, green, blue
constexpr uint32_t RGB_MASK = 0xFFFFFF;
constexpr size_t PALETTE_COLOURS = 16;
// How the warning ends that says the art has more colours than its palette.
constexpr const char COLOURS_MERGED[] =
    " used most are its palette and the others are drawn as the nearest of them";
constexpr uint32_t DEFAULT_FOREGROUND = 0xAAAAAA;

// A cell before its colours are reduced, each held as 00RRGGBB; all zeros stand for a cell the art
// skipped.
struct TundraCell {
    uint8_t character;
    uint32_t foreground;
    uint32_t background;
};

int channel(uint32_t rgb, int shift)
{
    return static_cast<int>(rgb >> shift & 0xFF);
}

long distance(uint32_t a, uint32_t b)
{
    long sum = 0;
    for (int shift : {16, 8, 0}) {
        const long d = channel(a, shift) - channel(b, shift);
        sum += d * d;
    }
    return sum;
}

// The 16 colours used most, most used first; black, when among them, is
// colour 0, the colour of cells the art never drew.
std::vector<uint32_t> most_used(const std::map<uint32_t, long>& uses)
{
    // Counts are negated so that an ascending sort puts the largest first; colours used equally
    // often follow in order of RGB value.
    std::vector<std::pair<long, uint32_t>> by_use;
    for (const auto& [colour, count] : uses)
        by_use.push_back({-count, colour});
    std::sort(by_use.begin(), by_use.end());
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < by_use.size() && i < PALETTE_COLOURS; ++i)
        palette.push_back(by_use[i].second);
    const auto black = std::find(palette.begin(), palette.end(), 0u);
    if (black != palette.end()) std::rotate(palette.begin(), black, black + 1);
    return palette;
}

// The result is below 16 and so fits one half of an attribute. A colour of the palette finds
// itself at distance 0, and on a tie the lower index wins. The palette must not be empty.
uint8_t nearest(const std::vector<uint32_t>& palette, uint32_t colour)
{
    size_t best = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
        if (distance(palette[i], colour) < distance(palette[best], colour)) best = i;
    }
    return static_cast<uint8_t>(best);
}

} // namespace

bool has_tundra_header(const std::vector<uint8_t>& file)
{
    return file.size() >= HEADER_BYTES && std::memcmp(file.data(), TUNDRA_ID, HEADER_BYTES) == 0;
}

bool read_tundra(const std::vector<uint8_t>& file, size_t length, ViewedArt& art, std::string& why_not)
{
    if (length < HEADER_BYTES || !has_tundra_header(file)) {
        why_not = "has no Tundra header";
        return false;
    }
    std::vector<TundraCell> cells;
    long row = 0;
    long column = 0;
    uint32_t foreground = DEFAULT_FOREGROUND;
    uint32_t background = 0;
    long rows = 1;
    bool cut_short = false;
    const auto draw = [&](uint8_t character) {
        // Rows past the limit are not stored, which bounds the memory a far move can claim, but
        // they still count in `rows`.
        if (row < TALLEST_VIEWED_ROWS) {
            const size_t at = static_cast<size_t>(row * TUNDRA_COLUMNS + column);
            // A move can jump forward, so the cells in between are filled with zeros; after a jump
            // back, drawing replaces what was there.
            if (cells.size() <= at) cells.resize(at + 1, TundraCell{0, 0, 0});
            cells[at] = TundraCell{character, foreground, background};
        }
        rows = std::max(rows, row + 1);
        if (++column == TUNDRA_COLUMNS) {
            column = 0;
            ++row;
        }
    };
    for (size_t at = HEADER_BYTES; at < length;) {
        const uint8_t byte = file[at];
        // How many bytes follow the command byte: 8 for two 32-bit numbers, 5 for a character and
        // one colour, 9 for a character and two. A command that the end cuts off is dropped, and
        // the art before it is kept.
        const size_t needs = byte == MOVE                               ? 8
                             : byte == FOREGROUND || byte == BACKGROUND ? 1 + COLOUR_BYTES
                             : byte == BOTH                             ? 1 + 2 * COLOUR_BYTES
                                                                        : 0;
        if (at + 1 + needs > length) {
            cut_short = true;
            break;
        }
        if (byte == MOVE) {
            // The limit is itself the first row that is not stored, so draw keeps nothing there;
            // the column stops at 79 so that the index stays within its row.
            row = std::min<long>(big_endian32_at(file, at + 1), TALLEST_VIEWED_ROWS);
            column = std::min<long>(big_endian32_at(file, at + 5), TUNDRA_COLUMNS - 1);
        } else if (byte == FOREGROUND || byte == BOTH) {
            foreground = big_endian32_at(file, at + 2) & RGB_MASK;
            if (byte == BOTH) background = big_endian32_at(file, at + 2 + COLOUR_BYTES) & RGB_MASK;
            draw(file[at + 1]);
        } else if (byte == BACKGROUND) {
            background = big_endian32_at(file, at + 2) & RGB_MASK;
            draw(file[at + 1]);
        } else {
            draw(byte);
        }
        at += 1 + needs;
    }
    if (cut_short) art.warnings.push_back({0, 0, "the Tundra data ends inside a command"});

    std::map<uint32_t, long> uses;
    // Cells after the last stored one count once each as black. A single full row gives 80 - 80 =
    // 0, so art without black ends at 0 and the entry is erased below instead of taking a palette
    // place.
    uses[0] = static_cast<long>(rows * TUNDRA_COLUMNS) - static_cast<long>(cells.size());
    for (const TundraCell& cell : cells) {
        ++uses[cell.foreground];
        ++uses[cell.background];
    }
    if (uses[0] <= 0) uses.erase(0);
    const std::vector<uint32_t> palette = most_used(uses);
    if (uses.size() > PALETTE_COLOURS) {
        art.warnings.push_back({0, 0,
                                "uses " + std::to_string(uses.size()) + " colours; the " +
                                    std::to_string(PALETTE_COLOURS) + COLOURS_MERGED});
    }
    ArtPalette dac;
    for (size_t i = 0; i < palette.size(); ++i) {
        // The DAC holds six bits a channel, so 170 becomes 170 >> 2 = 42; shifts of 16, 8 and 0
        // pick red, green and blue.
        for (int part = 0; part < 3; ++part)
            dac.dac[i * 3 + static_cast<size_t>(part)] =
                static_cast<uint8_t>(channel(palette[i], 16 - 8 * part) >> 2);
    }
    art.palette = dac;
    art.look.kind = ArtKind::BinaryText;
    art.look.width = TUNDRA_COLUMNS;
    // Bit 7 has to mean a bright background, not blinking, or palette colours 8 to 15 could not be
    // backgrounds.
    art.look.ice_colours = true;
    CellStream stream(TUNDRA_COLUMNS, rows);
    for (const TundraCell& cell : cells) {
        const bool drawn = cell.character != 0 || cell.foreground != 0 || cell.background != 0;
        stream.put(
            drawn ? make_cell(cell.character, static_cast<uint8_t>(nearest(palette, cell.background) << 4 |
                                                                   nearest(palette, cell.foreground)))
                  : 0);
    }
    art.image = stream.take(rows, art.warnings);
    return true;
}

bool says_colours_merged(const Diagnostic& warning)
{
    const std::string& message = warning.message;
    // Leaves out the closing NUL. This ending and the opening "uses " must stay as read_tundra
    // writes them.
    const size_t tail = sizeof COLOURS_MERGED - 1;
    return warning.row == 0 && message.rfind("uses ", 0) == 0 && message.size() > tail &&
           message.compare(message.size() - tail, tail, COLOURS_MERGED) == 0;
}

} // namespace cellview::ansi
