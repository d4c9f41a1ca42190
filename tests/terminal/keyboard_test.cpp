// Terminal input turned into the set-1 scan codes of a PC keyboard: the
// kitty protocol's press, repeat and release reports, legacy sequences,
// and the holds guessed from the timing of legacy strikes.
#include "host/terminal/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = host::TerminalKeyboard::Clock;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

struct Case {
    const char* input;
    Bytes scan_codes;
    unsigned interrupts;
};

void expect_translations(bool kitty_events, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        host::TerminalKeyboard keyboard(kitty_events);
        keyboard.feed(c.input, Clock::time_point{});
        if (kitty_events) keyboard.advance(Clock::time_point{} + milliseconds(1000));
        EXPECT_EQ(keyboard.take_scan_codes(), c.scan_codes);
        EXPECT_EQ(keyboard.take_interrupts(), c.interrupts);
    }
}

TEST(TerminalKeyboard, KittyReportsBecomeMakesForPressesAndRepeatsAndBreaksForReleases)
{
    expect_translations(true, {
                                  {"\x1b[27u", {0x01}, 0},              // Esc press
                                  {"\x1b[27;1:3u", {0x81}, 0},          // Esc release
                                  {"\x1b[13;1:1u", {0x1C}, 0},          // Enter, press spelled out
                                  {"\x1b[B", {0xE0, 0x50}, 0},          // Down press, no modifiers
                                  {"\x1b[1;1:2B", {0xE0, 0x50}, 0},     // Down repeat
                                  {"\x1b[1;1:3B", {0xE0, 0xD0}, 0},     // Down release
                                  {"\x1b[1;5:3A", {0xE0, 0xC8}, 0},     // Ctrl+Up release
                                  {"\x1b[1;3H", {0xE0, 0x47}, 0},       // Alt+Home press
                                  {"\x1b[1;1:3F", {0xE0, 0xCF}, 0},     // End release
                                  {"\x1b[5;1:3~", {0xE0, 0xC9}, 0},     // Page Up release
                                  {"\x1b[6~", {0xE0, 0x51}, 0},         // Page Down press
                                  {"\x1b[57419u", {0x48}, 0},           // keypad 8 as Up: no E0
                                  {"\x1b[57424;129:3u", {0xCF}, 0},     // keypad End release, Num Lock on
                                  {"\x1b[57414u", {0xE0, 0x1C}, 0},     // keypad Enter
                                  {"\x1b[57441;2u", {0x2A}, 0},         // left Shift press
                                  {"\x1b[57448;5:3u", {0xE0, 0x9D}, 0}, // right Ctrl release
                                  {"\x1b[97;2u", {0x1E}, 0},            // Shift+A
                                  {"\x1b[99;5u", {}, 1},                // Ctrl+C
                                  {"\x1b[99;69u", {}, 1},               // Ctrl+C with Caps Lock on
                                  {"\x1b[99;5:3u", {}, 0},              // Ctrl+C release
                                  {"\x1b[?62;22c\x1b[?11u", {}, 0},     // terminal answers
                                  {"\x1b[27u\x1b[27;1:3u", {0x01, 0x81}, 0}, // two in one read
                              });
}

TEST(TerminalKeyboard, AReleaseReportedWithItsPressWaitsUntilTheKeyWasDownForAFewFrames)
{
    host::TerminalKeyboard keyboard(true);
    const Clock::time_point start{};
    keyboard.feed("\x1b[27u\x1b[27;1:3u\x1b[13u", start);
    EXPECT_EQ(keyboard.take_scan_codes(), Bytes{0x01});
    keyboard.advance(start + milliseconds(39));
    EXPECT_EQ(keyboard.take_scan_codes(), Bytes{});
    ASSERT_TRUE(keyboard.deadline().has_value());
    EXPECT_EQ(*keyboard.deadline(), start + milliseconds(40));
    keyboard.advance(start + milliseconds(40));
    EXPECT_EQ(keyboard.take_scan_codes(), (Bytes{0x81, 0x1C})) << "what follows the release keeps its place";
}

TEST(TerminalKeyboard, LegacySequencesStrikeTheirKeys)
{
    expect_translations(false, {
                                   {"\x1b[A", {0xE0, 0x48}, 0},
                                   {"\x1bOB", {0xE0, 0x50}, 0},
                                   {"\x1b[C", {0xE0, 0x4D}, 0},
                                   {"\x1bOD", {0xE0, 0x4B}, 0},
                                   {"\x1b[5~", {0xE0, 0x49}, 0},
                                   {"\x1b[6~", {0xE0, 0x51}, 0},
                                   {"\x1b[H", {0xE0, 0x47}, 0},
                                   {"\x1b[1~", {0xE0, 0x47}, 0},
                                   {"\x1b[F", {0xE0, 0x4F}, 0},
                                   {"\x1b[4~", {0xE0, 0x4F}, 0},
                                   {"\x1b[1;5A", {0xE0, 0x48}, 0}, // Ctrl+Up
                                   {"\r", {0x1C}, 0},
                                   {"\t", {0x0F}, 0},
                                   {"q", {0x10}, 0},
                                   {"Q", {0x10}, 0},
                                   {"\x03", {}, 1},
                                   {"\x1b[?62;22c", {}, 0},
                               });
}

// Legacy input at moments of a fake clock.
class LegacyTiming : public ::testing::Test {
  protected:
    host::TerminalKeyboard keyboard_{false};
    Clock::time_point start_{};

    Clock::time_point at(int ms) const { return start_ + milliseconds(ms); }
    void feed(const char* bytes, int ms) { keyboard_.feed(bytes, at(ms)); }
    Bytes after(int ms)
    {
        keyboard_.advance(at(ms));
        return keyboard_.take_scan_codes();
    }
};

TEST_F(LegacyTiming, ATapIsHeldForFiftyMillisecondsOnly)
{
    feed("\x1b[B", 0);
    EXPECT_EQ(keyboard_.take_scan_codes(), (Bytes{0xE0, 0x50}));
    EXPECT_EQ(after(49), Bytes{});
    EXPECT_EQ(after(50), (Bytes{0xE0, 0xD0}));
    EXPECT_EQ(after(2000), Bytes{});
    EXPECT_FALSE(keyboard_.deadline().has_value());
}

TEST_F(LegacyTiming, RepeatsHoldTheKeyUntilTheyStopComing)
{
    feed("\x1b[B", 0);
    EXPECT_EQ(after(60), (Bytes{0xE0, 0x50, 0xE0, 0xD0}));
    // The first repeat after the terminal's typematic delay, then one every 30 ms.
    for (int ms = 500; ms <= 800; ms += 30) {
        SCOPED_TRACE(ms);
        feed("\x1b[B", ms);
        EXPECT_EQ(keyboard_.take_scan_codes(), (Bytes{0xE0, 0x50}));
        EXPECT_EQ(after(ms + 29), Bytes{});
    }
    EXPECT_EQ(after(899), Bytes{});
    EXPECT_EQ(after(900), (Bytes{0xE0, 0xD0}));
}

TEST_F(LegacyTiming, StrikesFurtherApartThanTheTypematicDelayAreSeparateTaps)
{
    feed("\r", 0);
    feed("\r", 800);
    EXPECT_EQ(keyboard_.take_scan_codes(), (Bytes{0x1C, 0x9C, 0x1C}));
    EXPECT_EQ(after(849), Bytes{});
    EXPECT_EQ(after(850), (Bytes{0x9C}));
}

TEST_F(LegacyTiming, ALoneEscIsTheEscKeyOnlyOnceNothingFollowedIt)
{
    feed("\x1b", 0);
    EXPECT_EQ(after(39), Bytes{});
    EXPECT_EQ(after(40), (Bytes{0x01}));
    EXPECT_EQ(after(90), (Bytes{0x81}));
}

TEST_F(LegacyTiming, ASequenceSplitAcrossReadsIsOneKey)
{
    feed("\x1b[", 0);
    feed("B", 10);
    EXPECT_EQ(after(45), (Bytes{0xE0, 0x50}));
}

// Event types that a terminal sends only once asked for: from a legacy
// terminal each is a strike like any other, let go by the tap timeout.
TEST_F(LegacyTiming, EventTypesNotAskedForAreStrikesThatTheTapTimeoutLetsGo)
{
    const char* const reports[] = {"\x1b[1;1:2B", "\x1b[1;1:3B", "\x1b[1;1:1B"};
    for (const char* report : reports) {
        SCOPED_TRACE(testing::PrintToString(std::string(report)));
        host::TerminalKeyboard keyboard(false);
        keyboard.feed(report, start_);
        keyboard.advance(at(1000));
        EXPECT_EQ(keyboard.take_scan_codes(), (Bytes{0xE0, 0x50, 0xE0, 0xD0}));
        EXPECT_FALSE(keyboard.deadline().has_value());
    }
}

TEST_F(LegacyTiming, KeysDownAreReleasedWhenTheTerminalIsLetGo)
{
    feed("\x1b[A", 0);
    feed("x", 10);
    keyboard_.release_all(at(20));
    EXPECT_EQ(keyboard_.take_scan_codes(), (Bytes{0xE0, 0x48, 0x2D, 0xE0, 0xC8, 0xAD}));
}

} // namespace
