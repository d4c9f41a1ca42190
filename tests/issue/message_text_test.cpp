// Outside text made safe for a terminal: control bytes, 7Fh, C1 controls
// and bytes of no UTF-8 sequence written as \xNN; the rest of UTF-8 kept.
#include "host/issue/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case is checked for its exact output, then that output is passed through again: backslashes
// are not escaped, so a second pass must change nothing.
TEST(MessageText, WritesOutEveryByteATerminalWouldObey)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // The NUL case gives its length, as a plain literal would stop at the NUL. The C1 cases split
    // their literals because \x takes every hex digit that follows, and the 2 of "2J" would join
    // the 9b. C2 9B is U+009B, inside C1 (U+0080 to U+009F), and is escaped byte by byte; C2 A0 is
    // U+00A0, just past it, and stays.
    const Case cases[] = {
        {"plain ASCII", "a plain name.ans", "a plain name.ans"},
        {"a title sequence and a clear", "a\x1b]2;PWNED\x07\x1b[2J.ans", "a\\x1b]2;PWNED\\x07\\x1b[2J.ans"},
        {"a newline and a tab", "two\nlines\t", "two\\x0alines\\x09"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"a C1 control in UTF-8",
         "\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"a raw C1 byte",
         "\x9b"
         "2J",
         "\\x9b2J"},
        {"accents, a euro sign and a block kept", "caf\xc3\xa9 \xe2\x82\xac \xe2\x96\x88",
         "caf\xc3\xa9 \xe2\x82\xac \xe2\x96\x88"},
        {"no-break space, the first after C1, kept", "\xc2\xa0", "\xc2\xa0"},
        {"a character past the BMP kept", "\xf0\x9f\x8e\xa8", "\xf0\x9f\x8e\xa8"},
        {"CP437 bytes, not UTF-8", "\xb0\xb1\xdb", "\\xb0\\xb1\\xdb"},
        {"a cut sequence", "\xe2\x82", "\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = host::issue::message_text(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(host::issue::message_text(shown), shown) << "escaped text stays as it is";
        // The checker has to agree with the escaper on what counts as finished text.
        EXPECT_TRUE(host::issue::is_message_text(shown));
    }
}

} // namespace
