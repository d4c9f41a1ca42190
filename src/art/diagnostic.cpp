/*
 * Builds the text of messages from diagnostics and bytes.
 */
#include "art/diagnostic.h"

namespace cellview::ansi {

std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic)
{
    if (diagnostic.row == 0) return file + ": " + diagnostic.message;
    return file + ":" + std::to_string(diagnostic.row) + ":" + std::to_string(diagnostic.column) + ": " +
           diagnostic.message;
}

std::string hex_byte(uint8_t byte)
{
    constexpr char DIGITS[] = "0123456789ABCDEF";
    // The high four bits come first: 26 gives digits 1 and A, so "1Ah".
    return std::string{DIGITS[byte >> 4], DIGITS[byte & 0x0F], 'h'};
}

} // namespace cellview::ansi
