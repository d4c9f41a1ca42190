// The first 8259 interrupt controller, as far as the keyboard needs it:
//
//   20h write  20h: non-specific end of interrupt
//   20h read   request register
//   21h r/w    interrupt mask
//
// A raised line is held until the CPU takes it, and no interrupt is taken
// while one is in service, so IRQ 1 waits for the end of interrupt.
// Vectors are 08h + line. Left out: initialisation words, priorities
// between lines, the second controller.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

constexpr uint8_t IRQ_KEYBOARD = 1;

struct InterruptController {
    uint8_t requests = 0;
    uint8_t in_service = 0;
    uint8_t mask = 0;

    void reset() { *this = InterruptController{}; }

    void raise(uint8_t line) { requests = static_cast<uint8_t>(requests | 1u << line); }

    bool has_pending() const { return in_service == 0 && (requests & ~mask) != 0; }

    // The CPU takes the lowest pending line; returns its vector.
    std::optional<uint8_t> acknowledge();

    uint8_t read(uint16_t port) const;
    void write(uint16_t port, uint8_t value);
};

} // namespace pc
