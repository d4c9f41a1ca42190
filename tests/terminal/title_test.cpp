// The terminal's title: the open page's caption after the viewer's name,
// in one OSC 2 sequence that nothing in the caption can end early.
#include "host/terminal/title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char START[] = "\x1b]2;";
constexpr char END[] = "\x1b\\";

// Whether `text` is UTF-8 of characters a terminal shows as text: no C0 or
// C1 control, no DEL, no byte outside a whole sequence. A terminal reads a
// control among an OSC's text as its end (BEL, ST, a new ESC) or obeys it.
bool shown_as_text(const std::string& text)
{
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size()) return false;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) return false;
            character = character << 6 | (next & 0x3F);
        }
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) return false;
        at += length;
    }
    return true;
}

TEST(TerminalTitle, SaysTheCaptionInOneSequenceThatNoByteOfItCanEnd)
{
    struct Case {
        const char* what;
        std::string caption;
        std::string kept; // text of the caption the title must still hold
    };
    const Case cases[] = {
        {"a caption of UTF-8", "Sonnenuntergang \xe2\x80\x93 J\xc3\xbcrgen, Gruppe, 2026-12-24",
         "Sonnenuntergang \xe2\x80\x93 J\xc3\xbcrgen, Gruppe, 2026-12-24"},
        {"a quotation mark whose last byte is 9Ch", "\xe2\x80\x9cquoted\xe2\x80\x9d",
         "\xe2\x80\x9cquoted\xe2\x80\x9d"},
        {"BEL, which ends an OSC",
         "before\x07"
         "after",
         "after"},
        {"ST as ESC and backslash", "before\x1b\\after", "after"},
        {"a new sequence started", "a\x1b]0;owned\x1b[2J", "owned"},
        {"ST as a raw C1 byte",
         "before\x9c"
         "after",
         "after"},
        {"ST as a C1 control in UTF-8",
         "before\xc2\x9c"
         "after",
         "after"},
        {"CSI as a raw C1 byte",
         "before\x9b"
         "2J",
         "2J"},
        {"a newline and NUL", std::string("two\nlines\0", 10), "lines"},
        {"a cut UTF-8 sequence at the end", "cut \xe2\x80", "cut "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string title = host::terminal_title(c.caption);
        ASSERT_EQ(title.rfind(START, 0), 0u);
        ASSERT_GE(title.size(), sizeof START + sizeof END - 2);
        ASSERT_EQ(title.substr(title.size() - 2), END);
        const std::string text = title.substr(sizeof START - 1, title.size() - (sizeof START - 1) - 2);
        EXPECT_TRUE(shown_as_text(text)) << testing::PrintToString(text);
        EXPECT_EQ(text.rfind("cellview - ", 0), 0u) << text;
        EXPECT_NE(text.find(c.kept), std::string::npos) << text;
    }
}

TEST(TerminalTitle, WithNoCaptionSaysTheViewersName)
{
    EXPECT_EQ(host::terminal_title(""), "\x1b]2;cellview\x1b\\");
}

} // namespace
