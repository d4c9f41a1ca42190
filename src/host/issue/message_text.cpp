#include "host/issue/message_text.h"

#include <cstddef>
#include <cstdint>

namespace host::issue {
namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

// The length of the UTF-8 sequence at `at` that encodes a character a
// terminal shows (not a C1 control, not an overlong or surrogate form), or
// 0 when the byte there is not the start of one. Only called for bytes of
// 80h and above.
size_t shown_sequence_length(std::string_view text, size_t at)
{
    const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const uint8_t lead = byte(at);
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!continuation(at + 1)) return 0;
        // U+0080 to U+009F are the C1 controls.
        return lead == 0xC2 && byte(at + 1) < 0xA0 ? 0 : 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(at + 1) || !continuation(at + 2)) return 0;
        if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(at + 1) >= 0xA0) return 0; // a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(at + 1) || !continuation(at + 2) || !continuation(at + 3)) return 0;
        if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0; // past U+10FFFF
        return 4;
    }
    return 0;
}

bool is_control(uint8_t byte)
{
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string message_text(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80 && !is_control(byte)) {
            shown += text[at++];
            continue;
        }
        const size_t length = byte < 0x80 ? 0 : shown_sequence_length(text, at);
        if (length > 0) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        }
        shown += "\\x";
        shown += HEX_DIGITS[byte >> 4];
        shown += HEX_DIGITS[byte & 0x0F];
        ++at;
    }
    return shown;
}

bool is_message_text(std::string_view text)
{
    return message_text(text) == text;
}

} // namespace host::issue
