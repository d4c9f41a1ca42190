// The window's keys as set-1 scan codes: the grey keys behind E0h, the
// keypad keys with the same codes without it.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlKeys, GreyKeysCarryTheE0PrefixAndKeypadKeysDoNot)
{
    struct Case {
        SDL_Scancode scancode;
        uint8_t make;
        bool extended;
    };
    // Enter and slash turn the rule round: the keypad's key is the extended one, so 1Ch with the
    // prefix is keypad Enter and without it Return. Both members of such a pair are needed, as the
    // make code alone cannot tell them apart.
    const Case cases[] = {
        {SDL_SCANCODE_UP, 0x48, true},        {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_PAGEDOWN, 0x51, true},  {SDL_SCANCODE_KP_3, 0x51, false},
        {SDL_SCANCODE_HOME, 0x47, true},      {SDL_SCANCODE_KP_7, 0x47, false},
        {SDL_SCANCODE_RETURN, 0x1C, false},   {SDL_SCANCODE_KP_ENTER, 0x1C, true},
        {SDL_SCANCODE_ESCAPE, 0x01, false},   {SDL_SCANCODE_RCTRL, 0x1D, true},
        {SDL_SCANCODE_A, 0x1E, false},        {SDL_SCANCODE_0, 0x0B, false},
        {SDL_SCANCODE_F12, 0x58, false},      {SDL_SCANCODE_SLASH, 0x35, false},
        {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scancode));
        const auto key = host::pc_key_for(c.scancode);
        // Ends the whole test at the first key without a code, since reading an empty optional
        // below would be undefined.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->make, c.make);
        EXPECT_EQ(key->extended, c.extended);
    }
    // A key outside the mapping yields an empty optional, not a make code of zero.
    EXPECT_FALSE(host::pc_key_for(SDL_SCANCODE_APPLICATION).has_value());
}

} // namespace
