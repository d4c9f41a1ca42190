#include "host/issue/page_caption.h"

#include "art/code_page_437.h"
#include "host/issue/message_text.h"

#include <algorithm>

namespace host::issue {
namespace {

// SAUCE's CP437 words in UTF-8, trailing blanks taken off.
std::string utf8_of_cp437(const std::string& words)
{
    std::string text;
    for (unsigned char code : words) {
        // Code page 437 lies in Unicode's first plane: three bytes at most.
        const char32_t c = cellview::ansi::unicode_of_cp437(code);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A CCYYMMDD date as CCYY-MM-DD; as written where it is not eight digits.
std::string readable_date(const std::string& date)
{
    const bool digits = date.size() == 8 &&
                        std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)
                  : utf8_of_cp437(date);
}

} // namespace

std::string caption_of(const cellview::ansi::ArtLook& look, const std::string& name, const std::string& part)
{
    const std::string title = utf8_of_cp437(look.title);
    std::string credits;
    for (const std::string& word :
         {utf8_of_cp437(look.author), utf8_of_cp437(look.group), readable_date(look.date)}) {
        if (word.empty()) continue;
        credits += (credits.empty() ? "" : ", ") + word;
    }
    if (title.empty() && credits.empty()) return "";
    return message_text((title.empty() ? name : title) + part + (credits.empty() ? "" : " - " + credits));
}

} // namespace host::issue
