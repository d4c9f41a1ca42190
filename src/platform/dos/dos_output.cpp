// Text on standard output through DOS (interrupt 21h), where a redirection
// given at the DOS prompt sends it.
#include "platform/platform.h"

namespace cellview {

namespace {

constexpr uint16_t WRITE_TO_HANDLE = 0x4000; // AH=40h, BX=handle, CX=count, DS:DX=bytes
constexpr uint16_t STANDARD_OUTPUT = 1;

} // namespace

// The text lies in the program's segment, which DS already is.
void dos_write_standard_output(const char* text, uint16_t length)
{
    uint32_t ax = WRITE_TO_HANDLE;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(STANDARD_OUTPUT), "c"(length),
                   "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)))
                 : "cc", "memory");
}

} // namespace cellview
