#include "pc/bios_keyboard.h"

namespace pc {

namespace {
constexpr uint16_t BUFFER_START = BDA_KEYBOARD_BUFFER;
constexpr uint16_t BUFFER_END = BDA_KEYBOARD_BUFFER + 32;
} // namespace

void BiosKeyboard::service(KeyboardController& keyboard, InterruptController& pic, Memory& memory)
{
    const uint8_t scan_code = keyboard.read(0x60);
    const uint8_t control = keyboard.read(0x61);
    keyboard.write(0x61, static_cast<uint8_t>(control | 0x80));
    keyboard.write(0x61, control);
    ++bytes_taken;

    const bool make_code = (scan_code & 0x80) == 0;
    if (make_code) {
        const uint16_t tail = memory.bios_data16(BDA_KEYBOARD_BUFFER_TAIL);
        const uint16_t next = static_cast<uint16_t>(tail + 2 >= BUFFER_END ? BUFFER_START : tail + 2);
        if (next != memory.bios_data16(BDA_KEYBOARD_BUFFER_HEAD)) {
            memory.set_bios_data16(tail, static_cast<uint16_t>(scan_code << 8));
            memory.set_bios_data16(BDA_KEYBOARD_BUFFER_TAIL, next);
        }
    }
    pic.write(0x20, 0x20);
}

} // namespace pc
