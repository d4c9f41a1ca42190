/*
 * Handles one keyboard interrupt in a single call, working on the simulated ports and on the ring
 * buffer between head and tail in the BIOS data area.
 */
#include "pc/bios_keyboard.h"

#include "pc/facts.h"

namespace pc {

namespace {
constexpr uint16_t BUFFER_START = BDA_KEYBOARD_BUFFER;
constexpr uint16_t BUFFER_END = BDA_KEYBOARD_BUFFER + BDA_KEYBOARD_BUFFER_BYTES;
} // namespace

void BiosKeyboard::service(KeyboardController& keyboard, InterruptController& pic, Memory& memory)
{
    const uint8_t scan_code = keyboard.read(KEYBOARD_DATA);
    const uint8_t control = keyboard.read(SYSTEM_CONTROL_B);
    keyboard.write(SYSTEM_CONTROL_B, static_cast<uint8_t>(control | KEYBOARD_ACKNOWLEDGE_BIT));
    keyboard.write(SYSTEM_CONTROL_B, control);
    ++bytes_taken;

    const bool make_code = (scan_code & BREAK_BIT) == 0;
    if (make_code) {
        const uint16_t tail = memory.bios_data16(BDA_KEYBOARD_BUFFER_TAIL);
        const uint16_t next = static_cast<uint16_t>(tail + 2 >= BUFFER_END ? BUFFER_START : tail + 2);
        // A next slot equal to the head means the buffer is full and the key is dropped. One slot
        // thus stays empty, so that head equal to tail can only mean no keys.
        if (next != memory.bios_data16(BDA_KEYBOARD_BUFFER_HEAD)) {
            memory.set_bios_data16(tail, static_cast<uint16_t>(scan_code << 8));
            memory.set_bios_data16(BDA_KEYBOARD_BUFFER_TAIL, next);
        }
    }
    pic.write(PIC1_COMMAND, PIC_END_OF_INTERRUPT);
}

} // namespace pc
