// While hooked, every keyboard interrupt only updates key_down; the BIOS
// handler is never called, so the BIOS sees no keys at all.
#include "program/keyboard.h"

namespace cellview {

void hook_keyboard()
{
    if (keyboard_hooked != 0) return;
    saved_keyboard_vector = dos_get_vector(KEYBOARD_VECTOR);
    dos_set_vector(KEYBOARD_VECTOR, keyboard_interrupt_entry());
    keyboard_hooked = 1;
}

void unhook_keyboard()
{
    if (keyboard_hooked == 0) return;
    dos_set_vector(KEYBOARD_VECTOR, saved_keyboard_vector);
    keyboard_hooked = 0;
}

static uint8_t read_scan_code()
{
    return port_read(KEYBOARD_DATA);
}

// Pulsing bit 7 of port 61h tells the keyboard to send its next byte.
static void acknowledge_key()
{
    const uint8_t value = port_read(SYSTEM_CONTROL_B);
    port_write(SYSTEM_CONTROL_B, static_cast<uint8_t>(value | KEYBOARD_ACKNOWLEDGE_BIT));
    port_write(SYSTEM_CONTROL_B, value);
}

// Prefix bytes E0h and E1h have bit 7 set like any break code; they clear
// entries 60h and 61h, which nothing reads.
void keyboard_handler()
{
    const uint8_t scan_code = read_scan_code();
    key_down[scan_code & ~BREAK_BIT] = (scan_code & BREAK_BIT) ? 0 : 1;
    acknowledge_key();
    port_write(PIC1_COMMAND, PIC_END_OF_INTERRUPT);
}

} // namespace cellview
