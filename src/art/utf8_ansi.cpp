/*
 * Converts UTF-8 art to one CP437 byte per code point. utf8_as_cp437 first decodes the whole
 * input, so a bad sequence anywhere makes it give up before it has written output or warnings.
 * Each code point then takes the first match among ASCII, the exact CP437 table, and a likeness: a
 * shade for braille, an entry of NEAR_SHAPES, or a question mark. Only likenesses cause warnings,
 * placed by a row and column that are counted along the way.
 */
#include "art/utf8_ansi.h"

#include "art/ansi.h"
#include "art/code_page_437.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace cellview::ansi {
namespace {

// Also the sign that no likeness was found, which the warning's text tests for, so no entry of
// NEAR_SHAPES may map to it.
constexpr uint8_t UNKNOWN_SHAPE = '?';
constexpr char32_t BRAILLE_FIRST = 0x2800;
constexpr char32_t BRAILLE_LAST = 0x28FF;
constexpr uint8_t LIGHT_SHADE = 0xB0;
constexpr uint8_t MEDIUM_SHADE = 0xB1;
constexpr uint8_t DARK_SHADE = 0xB2;

struct NearShape {
    char32_t code_point;
    uint8_t cp437;
};

// Shapes CP437 lacks, each with the CP437 character that looks most like it.
constexpr NearShape NEAR_SHAPES[] = {
    // Heavy and rounded lines as the light ones.
    {U'\u2501', 0xC4},
    {U'\u2503', 0xB3},
    {U'\u250F', 0xDA},
    {U'\u2513', 0xBF},
    {U'\u2517', 0xC0},
    {U'\u251B', 0xD9},
    {U'\u2523', 0xC3},
    {U'\u252B', 0xB4},
    {U'\u2533', 0xC2},
    {U'\u253B', 0xC1},
    {U'\u254B', 0xC5},
    {U'\u256D', 0xDA},
    {U'\u256E', 0xBF},
    {U'\u256F', 0xD9},
    {U'\u2570', 0xC0},
    {U'\u2504', 0xC4},
    {U'\u2505', 0xC4},
    {U'\u2508', 0xC4},
    {U'\u2509', 0xC4},
    {U'\u254C', 0xC4},
    {U'\u254D', 0xC4},
    {U'\u2506', 0xB3},
    {U'\u2507', 0xB3},
    {U'\u250A', 0xB3},
    {U'\u250B', 0xB3},
    {U'\u254E', 0xB3},
    {U'\u254F', 0xB3},
    {U'\u2571', '/'},
    {U'\u2572', '\\'},
    {U'\u2573', 'X'},
    // Eighth blocks as the half or full block they come nearest.
    {U'\u2594', 0xDF},
    {U'\u2581', '_'},
    {U'\u2582', 0xDC},
    {U'\u2583', 0xDC},
    {U'\u2585', 0xDC},
    {U'\u2586', 0xDB},
    {U'\u2587', 0xDB},
    {U'\u2589', 0xDB},
    {U'\u258A', 0xDB},
    {U'\u258B', 0xDD},
    {U'\u258D', 0xDD},
    {U'\u258E', 0xDD},
    {U'\u258F', 0xB3},
    {U'\u2595', 0xB3},
    // Quadrants as the half they sit in, or a shade when they cross.
    {U'\u2596', 0xDC},
    {U'\u2597', 0xDC},
    {U'\u2598', 0xDF},
    {U'\u259D', 0xDF},
    {U'\u2599', 0xDB},
    {U'\u259B', 0xDB},
    {U'\u259C', 0xDB},
    {U'\u259F', 0xDB},
    {U'\u259A', MEDIUM_SHADE},
    {U'\u259E', MEDIUM_SHADE},
    // Typography as ASCII.
    {U'\u2018', '\''},
    {U'\u2019', '\''},
    {U'\u201A', ','},
    {U'\u201C', '"'},
    {U'\u201D', '"'},
    {U'\u201E', '"'},
    {U'\u2013', '-'},
    {U'\u2014', '-'},
    {U'\u2026', 0xFA},
    {U'\u00A0', ' '},
    {U'\u25CF', 0x07},
    {U'\u25E6', 0x09},
    {U'\u2B1B', 0xDB},
    {U'\u25AA', 0xFE},
    {U'\u25FC', 0xFE},
};

// Reads one code point at `at`; 0 bytes when the sequence is not valid.
size_t decode(const std::vector<uint8_t>& bytes, size_t at, size_t end, char32_t& code_point)
{
    const uint8_t lead = bytes[at];
    size_t length = 0;
    // The smallest code point that needs this many bytes. A longer form than necessary is refused:
    // C1h BFh would give 7Fh, which is below 80h.
    char32_t least = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code_point = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code_point = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code_point = lead & 0x07;
        least = 0x10000;
    } else {
        // A continuation byte (80h to BFh) or F8h and up cannot begin a sequence.
        return 0;
    }
    // Checked before the loop reads on, so that a sequence cut off by the end counts as invalid.
    if (at + length > end) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2h 96h 91h gives 2, then 96h, then 2591h.
        code_point = code_point << 6 | (bytes[at + i] & 0x3F);
    }
    // UTF-8 may not encode the halves of UTF-16 pairs, nor anything above 10FFFFh.
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || code_point > 0x10FFFF || surrogate) return 0;
    return length;
}

// CP437 for code points 80h and up: the VGA's own character, else none.
class Cp437OfUnicode {
  public:
    // Turns unicode_of_cp437 round by asking it for each code from 1 to 254.
    Cp437OfUnicode()
    {
        // 00h and FFh draw as blanks and stand for U+0020 in the table; a
        // space is 20h.
        for (int code = 1; code < 255; ++code)
            codes_.emplace(unicode_of_cp437(static_cast<uint8_t>(code)), static_cast<uint8_t>(code));
    }

    std::optional<uint8_t> find(char32_t code_point) const
    {
        const auto found = codes_.find(code_point);
        if (found == codes_.end()) return std::nullopt;
        return found->second;
    }

  private:
    // Code point to CP437 code. emplace keeps the entry already there, so if two codes share a
    // code point the lower one stays.
    std::unordered_map<char32_t, uint8_t> codes_;
};

std::string code_point_name(char32_t code_point)
{
    // Room enough for the longest name, U+10FFFF, and its NUL.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
    return name;
}

// The low eight bits of a braille code point are its dots, one bit each, so counting bits tells
// how full the cell is: U+2847 has 47h, four dots, and becomes the medium shade. The code point
// must lie in the braille block.
uint8_t braille_shade(char32_t code_point)
{
    const int dots = __builtin_popcount(static_cast<unsigned>(code_point - BRAILLE_FIRST));
    return dots == 0 ? ' ' : dots <= 2 ? LIGHT_SHADE : dots <= 5 ? MEDIUM_SHADE : DARK_SHADE;
}

} // namespace

std::optional<std::vector<uint8_t>> utf8_as_cp437(const std::vector<uint8_t>& file, size_t length,
                                                  std::vector<Diagnostic>& warnings,
                                                  size_t& warnings_not_kept)
{
    std::vector<char32_t> code_points;
    bool multi_byte = false;
    for (size_t at = 0; at < length;) {
        char32_t code_point = 0;
        const size_t bytes = decode(file, at, length, code_point);
        if (bytes == 0) return std::nullopt;
        multi_byte = multi_byte || bytes > 1;
        code_points.push_back(code_point);
        at += bytes;
    }
    // Plain ASCII is valid UTF-8 too, but reads the same as CP437, so there is nothing to convert.
    if (!multi_byte) return std::nullopt;

    // Built on the first call that gets this far and shared by later ones.
    static const Cp437OfUnicode cp437;
    std::vector<uint8_t> out;
    out.reserve(code_points.size());
    int row = 1;
    int column = 1;
    for (char32_t code_point : code_points) {
        // ASCII goes through byte for byte, which keeps escape sequences and line ends intact.
        if (code_point < 0x80) {
            out.push_back(static_cast<uint8_t>(code_point));
        } else if (const std::optional<uint8_t> own = cp437.find(code_point)) {
            out.push_back(*own);
        } else {
            uint8_t shape = UNKNOWN_SHAPE;
            if (code_point >= BRAILLE_FIRST && code_point <= BRAILLE_LAST) shape = braille_shade(code_point);
            // Runs only for code points the exact table lacks, so an entry for a character CP437
            // does have would have no effect.
            for (const NearShape& near : NEAR_SHAPES) {
                if (near.code_point == code_point) shape = near.cp437;
            }
            out.push_back(shape);
            // Warnings the caller already had in the vector count towards the limit. The test is
            // for equality, so the vector must not arrive longer than FAULTS_KEPT.
            if (warnings.size() == FAULTS_KEPT) {
                ++warnings_not_kept;
            } else {
                warnings.push_back({row, column,
                                    code_point_name(code_point) + " is not in CP437; drawn as " +
                                        (shape == UNKNOWN_SHAPE ? std::string("?") : hex_byte(shape))});
            }
        }
        // These are places in the file, not on the screen: the bytes of an escape sequence advance
        // the column as well.
        if (code_point == '\n') {
            ++row;
            column = 1;
        } else {
            ++column;
        }
    }
    return out;
}

} // namespace cellview::ansi
