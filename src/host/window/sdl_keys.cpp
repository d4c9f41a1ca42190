/*
 * Translates SDL key positions into PC key codes. Letters, the digits 1 to 9 and the function keys
 * are computed from their offset in SDL's numbering; the rest are looked up in two tables, one
 * going through a character, the other giving the code directly. No state is kept between calls.
 */
#include "host/window/sdl_keys.h"

#include "host/keys/pc_keys.h"

namespace host {

namespace {

// Scancodes are positions, so the character is the one a US layout has there, whatever the user's
// own layout types.
struct TypingKey {
    SDL_Scancode scancode;
    char character;
};

// 0 is listed here because SDL numbers it after 9, so the run from 1 to 9 below does not reach it.
constexpr TypingKey TYPING_KEYS[] = {
    {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_MINUS, '-'},        {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_BACKSLASH, '\\'},
    {SDL_SCANCODE_SEMICOLON, ';'},   {SDL_SCANCODE_APOSTROPHE, '\''},  {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_COMMA, ','},       {SDL_SCANCODE_PERIOD, '.'},       {SDL_SCANCODE_SLASH, '/'},
    {SDL_SCANCODE_SPACE, ' '},
};

// Holds the code itself, since a character could not tell a keypad digit from the same digit in
// the top row.
struct OtherKey {
    SDL_Scancode scancode;
    KeyCode key;
};

// The grey keys and the keypad keys differ only in the E0h prefix.
constexpr OtherKey OTHER_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, pc_key::ESC},
    {SDL_SCANCODE_RETURN, pc_key::ENTER},
    {SDL_SCANCODE_TAB, pc_key::TAB},
    {SDL_SCANCODE_BACKSPACE, pc_key::BACKSPACE},
    {SDL_SCANCODE_LCTRL, pc_key::LEFT_CTRL},
    {SDL_SCANCODE_RCTRL, pc_key::RIGHT_CTRL},
    {SDL_SCANCODE_LSHIFT, pc_key::LEFT_SHIFT},
    {SDL_SCANCODE_RSHIFT, pc_key::RIGHT_SHIFT},
    {SDL_SCANCODE_LALT, pc_key::LEFT_ALT},
    {SDL_SCANCODE_RALT, pc_key::RIGHT_ALT},
    {SDL_SCANCODE_CAPSLOCK, pc_key::CAPS_LOCK},
    {SDL_SCANCODE_NUMLOCKCLEAR, pc_key::NUM_LOCK},
    {SDL_SCANCODE_SCROLLLOCK, pc_key::SCROLL_LOCK},
    {SDL_SCANCODE_UP, pc_key::UP},
    {SDL_SCANCODE_DOWN, pc_key::DOWN},
    {SDL_SCANCODE_LEFT, pc_key::LEFT},
    {SDL_SCANCODE_RIGHT, pc_key::RIGHT},
    {SDL_SCANCODE_HOME, pc_key::HOME},
    {SDL_SCANCODE_END, pc_key::END},
    {SDL_SCANCODE_PAGEUP, pc_key::PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, pc_key::PAGE_DOWN},
    {SDL_SCANCODE_INSERT, pc_key::INSERT},
    {SDL_SCANCODE_DELETE, pc_key::DELETE},
    {SDL_SCANCODE_KP_0, pc_key::KEYPAD_0},
    {SDL_SCANCODE_KP_1, pc_key::KEYPAD_1},
    {SDL_SCANCODE_KP_2, pc_key::KEYPAD_2},
    {SDL_SCANCODE_KP_3, pc_key::KEYPAD_3},
    {SDL_SCANCODE_KP_4, pc_key::KEYPAD_4},
    {SDL_SCANCODE_KP_5, pc_key::KEYPAD_5},
    {SDL_SCANCODE_KP_6, pc_key::KEYPAD_6},
    {SDL_SCANCODE_KP_7, pc_key::KEYPAD_7},
    {SDL_SCANCODE_KP_8, pc_key::KEYPAD_8},
    {SDL_SCANCODE_KP_9, pc_key::KEYPAD_9},
    {SDL_SCANCODE_KP_PERIOD, pc_key::KEYPAD_POINT},
    {SDL_SCANCODE_KP_PLUS, pc_key::KEYPAD_PLUS},
    {SDL_SCANCODE_KP_MINUS, pc_key::KEYPAD_MINUS},
    {SDL_SCANCODE_KP_MULTIPLY, pc_key::KEYPAD_STAR},
    {SDL_SCANCODE_KP_DIVIDE, pc_key::KEYPAD_SLASH},
    {SDL_SCANCODE_KP_ENTER, pc_key::KEYPAD_ENTER},
};

} // namespace

std::optional<KeyCode> pc_key_for(SDL_Scancode scancode)
{
    // SDL numbers the letters consecutively in alphabetical order: C is 2 past A, which gives 'c'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return pc_key::typing_key(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return pc_key::typing_key(static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    // F1 has offset 0, so 1 is added to get the key's own number. SDL numbers F13 and up
    // elsewhere, and they end as nullopt.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return pc_key::function_key(static_cast<unsigned>(scancode - SDL_SCANCODE_F1 + 1));
    for (const TypingKey& typing : TYPING_KEYS) {
        if (typing.scancode == scancode) return pc_key::typing_key(typing.character);
    }
    for (const OtherKey& other : OTHER_KEYS) {
        if (other.scancode == scancode) return other.key;
    }
    // Keys such as Pause and Print Screen arrive here, so a caller must check for a value before
    // using it.
    return std::nullopt;
}

} // namespace host
