// The BIOS's own keyboard interrupt routine, which runs whenever vector 9
// still points into the BIOS: it takes the byte, acknowledges keyboard and
// interrupt controller, and puts make codes into the BIOS keyboard buffer
// (scan code in the high byte, no ASCII translation).
#pragma once

#include "pc/bios_functions.h"
#include "pc/interrupt_controller.h"
#include "pc/keyboard_controller.h"
#include "pc/memory.h"

namespace pc {

struct BiosKeyboard {
    uint64_t bytes_taken = 0;

    void reset() { bytes_taken = 0; }
    void service(KeyboardController& keyboard, InterruptController& pic, Memory& memory);
};

} // namespace pc
