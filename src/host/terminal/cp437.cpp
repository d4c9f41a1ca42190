/*
 * Characters come from the shared code page table and leave as UTF-8. append_utf8 branches on
 * utf8_length, so the length reported and the bytes written agree.
 */
#include "host/terminal/cp437.h"

#include "art/code_page_437.h"

namespace host {

char32_t cp437_character(uint8_t code)
{
    return cellview::ansi::unicode_of_cp437(code);
}

unsigned utf8_length(char32_t character)
{
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    if (character < 0x10000) return 3;
    return 4;
}

void append_utf8(std::string& out, char32_t character)
{
    const auto byte = [&out](uint32_t value) { out.push_back(static_cast<char>(value)); };
    const uint32_t c = character;
    switch (utf8_length(character)) {
    case 1:
        byte(c);
        break;
    case 2:
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
        break;
    // Four bits go in the lead byte and six in each that follows: U+2588 becomes E2 96 88.
    case 3:
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
        break;
    default:
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
        break;
    }
}

} // namespace host
