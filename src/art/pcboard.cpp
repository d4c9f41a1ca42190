/*
 * Rewrites PCBoard codes as ANSI sequences in one pass from left to right. At an @ the converter
 * tries the attribute code, then the named codes, then the silent ones, and copies the @ as it
 * stands if none matches. Other bytes go through unchanged, so ANSI sequences already in the art
 * survive. The code tests compare against `length` before they read, so a code cut off by the end
 * of the art is plain text.
 */
#include "art/pcboard.h"

#include <cctype>
#include <cstring>
#include <string>

namespace cellview::ansi {
namespace {

// The SGR colour of each PC colour: PC order is blue, green, red in bits
// 0-2; SGR order is red, green, blue.
constexpr int SGR_COLOUR_OF_PC_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr size_t ATTRIBUTE_CODE_BYTES = 4; // @Xbf

// Codes that pause, wait or beep on a board and draw nothing.
constexpr const char* SILENT_CODES[] = {"@PAUSE@", "@MORE@", "@BEEP@", "@QON@", "@QOFF@", "@WAIT@"};

int hex_value(uint8_t digit)
{
    if (digit >= '0' && digit <= '9') return digit - '0';
    const int lower = std::tolower(digit);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// Once this holds, both hex_value results are 0 to 15, which the converter relies on when it joins
// them into one byte.
bool is_attribute_code(const std::vector<uint8_t>& file, size_t at, size_t length)
{
    return at + ATTRIBUTE_CODE_BYTES <= length && file[at] == '@' && file[at + 1] == 'X' &&
           hex_value(file[at + 2]) >= 0 && hex_value(file[at + 3]) >= 0;
}

// Upper-cases the file's bytes only, so `code` must be in upper case itself; "@cls@" matches
// "@CLS@".
bool has_code(const std::vector<uint8_t>& file, size_t at, size_t length, const char* code)
{
    const size_t bytes = std::strlen(code);
    if (at + bytes > length) return false;
    for (size_t i = 0; i < bytes; ++i) {
        if (std::toupper(file[at + i]) != code[i]) return false;
    }
    return true;
}

void append(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// @POS:n@ at `at`: the column, and the code's length; 0 when not one.
size_t position_code(const std::vector<uint8_t>& file, size_t at, size_t length, long& column)
{
    if (!has_code(file, at, length, "@POS:")) return 0;
    size_t end = at + 5;
    column = 0;
    // Takes up to four digits. "@POS:40@" gives column 40 and length 8; with no digit, or a fifth
    // one, the closing @ is not found where it must be and the result is 0.
    while (end < length && end < at + 9 && std::isdigit(file[end]) != 0)
        column = column * 10 + (file[end++] - '0');
    if (end == at + 5 || end >= length || file[end] != '@') return 0;
    return end + 1 - at;
}

} // namespace

std::vector<uint8_t> sgr_of_attribute(uint8_t attribute)
{
    // Starts with a reset because the codes for bold and blink only switch them on, so those of
    // the last attribute would linger. Attribute 1Fh becomes ESC[0;1;37;44m: bright white on blue.
    std::string sgr = "\x1b[0;";
    if ((attribute & 0x08) != 0) sgr += "1;";
    if ((attribute & 0x80) != 0) sgr += "5;";
    sgr += "3" + std::to_string(SGR_COLOUR_OF_PC_COLOUR[attribute & 0x07]) + ";4" +
           std::to_string(SGR_COLOUR_OF_PC_COLOUR[attribute >> 4 & 0x07]) + "m";
    return std::vector<uint8_t>(sgr.begin(), sgr.end());
}

bool reads_as_pcboard(const std::vector<uint8_t>& file, size_t length)
{
    // Only an attribute code counts as proof; a file with just @CLS@ or @POS:n@ is not taken for
    // PCBoard.
    for (size_t at = 0; at < length; ++at) {
        if (is_attribute_code(file, at, length)) return true;
    }
    return false;
}

std::vector<uint8_t> pcboard_as_ansi(const std::vector<uint8_t>& file, size_t length)
{
    std::vector<uint8_t> out;
    out.reserve(length);
    for (size_t at = 0; at < length;) {
        if (file[at] != '@') {
            out.push_back(file[at++]);
            continue;
        }
        long column = 0;
        if (is_attribute_code(file, at, length)) {
            const std::vector<uint8_t> sgr = sgr_of_attribute(
                static_cast<uint8_t>(hex_value(file[at + 2]) << 4 | hex_value(file[at + 3])));
            out.insert(out.end(), sgr.begin(), sgr.end());
            at += ATTRIBUTE_CODE_BYTES;
        } else if (has_code(file, at, length, "@CLS@")) {
            append(out, "\x1b[2J");
            at += 5;
        } else if (has_code(file, at, length, "@CLREOL@")) {
            append(out, "\x1b[K");
            at += 8;
        } else if (const size_t bytes = position_code(file, at, length, column); bytes != 0) {
            // Goes to column 1 and then right, so column 40 is a return and ESC[39C. Columns 0 and
            // 1 need the return alone, as ESC[0C would still move one cell.
            append(out, column > 1 ? "\r\x1b[" + std::to_string(column - 1) + "C" : std::string("\r"));
            at += bytes;
        } else {
            size_t silent = 0;
            for (const char* code : SILENT_CODES) {
                if (has_code(file, at, length, code)) silent = std::strlen(code);
            }
            // An @ that begins no code is kept and passed by one byte, so the text after it is
            // scanned as usual.
            if (silent == 0) out.push_back(file[at]);
            at += silent == 0 ? 1 : silent;
        }
    }
    return out;
}

} // namespace cellview::ansi
