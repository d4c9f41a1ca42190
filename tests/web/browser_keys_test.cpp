// The page's keys, named as browsers name them in KeyboardEvent.code, as
// set-1 scan codes: the grey keys behind E0h, the keypad keys with the
// same codes without it, the runs of letters, digits and function keys
// to their ends.
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserKeys, EveryNamedKeyHasTheScanCodeOfItsPlace)
{
    struct Case {
        const char* code;
        uint8_t make;
        bool extended;
    };
    const Case cases[] = {
        {"ArrowUp", 0x48, true},     {"Numpad8", 0x48, false},     {"ArrowDown", 0x50, true},
        {"Numpad2", 0x50, false},    {"PageDown", 0x51, true},     {"Numpad3", 0x51, false},
        {"Home", 0x47, true},        {"End", 0x4F, true},          {"Enter", 0x1C, false},
        {"NumpadEnter", 0x1C, true}, {"Escape", 0x01, false},      {"ControlRight", 0x1D, true},
        {"AltRight", 0x38, true},    {"NumpadDivide", 0x35, true}, {"Slash", 0x35, false},
        {"KeyA", 0x1E, false},       {"KeyZ", 0x2C, false},        {"Digit1", 0x02, false},
        {"Digit9", 0x0A, false},     {"Digit0", 0x0B, false},      {"F1", 0x3B, false},
        {"F10", 0x44, false},        {"F12", 0x58, false},         {"Space", 0x39, false},
        {"Tab", 0x0F, false},        {"Quote", 0x28, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto key = host::pc_key_for_browser_code(c.code);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->make, c.make);
        EXPECT_EQ(key->extended, c.extended);
    }
}

TEST(BrowserKeys, CodesOfNoPcKeyOrMisspeltAreNotKeys)
{
    for (const char* code : {"", "Key", "Keya", "KeyAA", "Digit", "DigitA", "F0", "F13", "F1x", "F",
                             "MetaLeft", "ContextMenu", "arrowup", "IntlBackslash"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(host::pc_key_for_browser_code(code).has_value());
    }
}

} // namespace
