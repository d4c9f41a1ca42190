#include "host/keys/pc_keys.h"

#include <cstring>

namespace host::pc_key {

namespace {

// The typing keys in scan code order from 02h; a space stands for a code
// that is not a typing key.
constexpr char UNSHIFTED[] = "1234567890-=  qwertyuiop[]  asdfghjkl;'` \\zxcvbnm,./";
constexpr char SHIFTED[] = "!@#$%^&*()_+  QWERTYUIOP{}  ASDFGHJKL:\"~ |ZXCVBNM<>?";
constexpr uint8_t FIRST_TYPING_CODE = 0x02;

constexpr uint8_t F1_CODE = 0x3B;
constexpr uint8_t F11_CODE = 0x57;

} // namespace

std::optional<KeyCode> function_key(unsigned n)
{
    if (n >= 1 && n <= 10) return KeyCode{static_cast<uint8_t>(F1_CODE + n - 1), false};
    if (n == 11 || n == 12) return KeyCode{static_cast<uint8_t>(F11_CODE + n - 11), false};
    return std::nullopt;
}

std::optional<KeyCode> typing_key(char character)
{
    if (character == ' ') return SPACE;
    for (const char* table : {UNSHIFTED, SHIFTED}) {
        const char* found = character == '\0' ? nullptr : std::strchr(table, character);
        if (found != nullptr)
            return KeyCode{static_cast<uint8_t>(FIRST_TYPING_CODE + (found - table)), false};
    }
    return std::nullopt;
}

} // namespace host::pc_key
