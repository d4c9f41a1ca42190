// I/O port access from real mode: one IN or OUT instruction per call.
#include "platform/platform.h"

namespace cellview {

uint8_t port_read(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void port_write(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

void port_write16(uint16_t port, uint16_t value)
{
    asm volatile("outw %0, %w1" : : "a"(value), "Nd"(port));
}

} // namespace cellview
