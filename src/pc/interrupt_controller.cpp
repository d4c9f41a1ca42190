/*
 * Holds raised interrupt lines until the CPU takes them and keeps later ones back until the one in
 * service is ended: acknowledge moves a line's bit from requests to in_service, and an end of
 * interrupt written to the command port clears it.
 */
#include "pc/interrupt_controller.h"

#include "pc/facts.h"

namespace pc {

namespace {
constexpr uint8_t VECTOR_BASE = 0x08;
} // namespace

std::optional<uint8_t> InterruptController::acknowledge()
{
    if (!has_pending()) return std::nullopt;
    const uint8_t ready = static_cast<uint8_t>(requests & ~mask);
    for (uint8_t line = 0; line < 8; ++line) {
        const uint8_t bit = static_cast<uint8_t>(1u << line);
        if (ready & bit) {
            requests = static_cast<uint8_t>(requests & ~bit);
            in_service = static_cast<uint8_t>(in_service | bit);
            return static_cast<uint8_t>(VECTOR_BASE + line);
        }
    }
    return std::nullopt;
}

uint8_t InterruptController::read(uint16_t port) const
{
    return port == PIC1_MASK ? mask : requests;
}

void InterruptController::write(uint16_t port, uint8_t value)
{
    if (port == PIC1_MASK) {
        mask = value;
        return;
    }
    if (port == PIC1_COMMAND && value == PIC_END_OF_INTERRUPT) {
        for (uint8_t line = 0; line < 8; ++line) {
            const uint8_t bit = static_cast<uint8_t>(1u << line);
            if (in_service & bit) {
                in_service = static_cast<uint8_t>(in_service & ~bit);
                break;
            }
        }
    }
}

} // namespace pc
