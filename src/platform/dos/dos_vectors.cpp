// Interrupt vectors through DOS (interrupt 21h), and the addresses of the
// program's interrupt entries.
#include "platform/dos/critical_error.h"
#include "platform/platform.h"

// The entry stubs in keyboard_entry.S and critical_error_entry.S.
extern "C" void cellview_keyboard_entry();
extern "C" void cellview_critical_error_entry();

namespace cellview {

namespace {

constexpr uint16_t GET_VECTOR = DOS_GET_VECTOR << 8;
constexpr uint16_t SET_VECTOR = DOS_SET_VECTOR << 8;

} // namespace

FarPointer dos_get_vector(uint8_t vector)
{
    uint32_t ax = GET_VECTOR | vector;
    uint16_t offset;
    uint16_t segment;
    asm volatile("pushw %%es\n\t"
                 "int %[dos]\n\t"
                 "movw %%es, %w[segment]\n\t"
                 "popw %%es"
                 : "+a"(ax), "=b"(offset), [segment] "=d"(segment)
                 : [dos] "i"(DOS_VECTOR)
                 : "cc", "memory");
    return FarPointer{offset, segment};
}

// DS carries the handler's segment into DOS, so it is saved around the call:
// the compiled code relies on DS being the program's segment.
void dos_set_vector(uint8_t vector, FarPointer handler)
{
    uint32_t ax = SET_VECTOR | vector;
    asm volatile("pushw %%ds\n\t"
                 "movw %w[segment], %%ds\n\t"
                 "int %[dos]\n\t"
                 "popw %%ds"
                 : "+a"(ax)
                 : "d"(handler.offset), [segment] "b"(handler.segment), [dos] "i"(DOS_VECTOR)
                 : "cc", "memory");
}

// Code, data and stack share one segment, so an entry's segment is CS.
static FarPointer in_this_segment(void (*entry)())
{
    uint16_t code_segment;
    asm("movw %%cs, %0" : "=r"(code_segment));
    return FarPointer{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry)), code_segment};
}

FarPointer keyboard_interrupt_entry()
{
    return in_this_segment(&cellview_keyboard_entry);
}

FarPointer critical_error_entry()
{
    return in_this_segment(&cellview_critical_error_entry);
}

} // namespace cellview
