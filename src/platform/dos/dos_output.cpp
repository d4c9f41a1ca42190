// Text on standard output through DOS (interrupt 21h), where a redirection
// given at the DOS prompt sends it.
#include "platform/platform.h"

namespace cellview {

// The text lies in the program's segment, which DS already is.
void dos_write_standard_output(const char* text, uint16_t length)
{
    uint32_t ax = DOS_WRITE_TO_HANDLE << 8;
    asm volatile("int %[dos]"
                 : "+a"(ax)
                 : [dos] "i"(DOS_VECTOR), "b"(DOS_STANDARD_OUTPUT), "c"(length),
                   "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)))
                 : "cc", "memory");
}

} // namespace cellview
