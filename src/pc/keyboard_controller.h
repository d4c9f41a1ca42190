// Keyboard and system control port, as the program sees them:
//
//   60h read   the scan code byte (set 1) of the key event that raised IRQ 1
//   61h r/w    system control B; pulsing bit 7 high then low acknowledges
//              the byte, and only then is the next one sent
//
// Key bytes arrive from a script of (time, byte) pairs or from a front end.
// One byte is delivered per interrupt; a byte due while the last one is
// not acknowledged waits. Left out: the command interface, LEDs, typematic
// generation (repeats are bytes of the script like any other).
#pragma once

#include "pc/clock.h"
#include "pc/facts.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

struct ScheduledByte {
    Tick due;
    uint8_t value;
};

struct KeyboardController {
    std::deque<ScheduledByte> pending; // in order of `due`
    uint8_t output = 0;
    bool output_full = false; // delivered and not yet acknowledged
    uint8_t system_control = 0;

    void reset() { *this = KeyboardController{}; }

    void schedule(Tick due, uint8_t value);

    // Moves the next due byte into the output latch; true when it did, which
    // raises IRQ 1.
    bool deliver_due(Tick now);

    // When the next byte will be delivered, if nothing else has to happen first.
    std::optional<Tick> next_delivery() const;

    uint8_t read(uint16_t port) const;
    void write(uint16_t port, uint8_t value);
};

} // namespace pc
