// The page file on DOS: the program's own executable, by the name DOS put
// after the environment it passed the program. Each read opens, seeks,
// reads and closes it through interrupt 21h, so that a disk taken out or
// changed between two reads is found at the next one, which then fails:
// while it reads, a critical-error handler of the program's own fails
// the call instead of DOS asking the user (critical_error_entry.S).
#include "pc_facts/dos.h"
#include "platform/dos/critical_error.h"
#include "platform/platform.h"

namespace cellview {

namespace {

constexpr uint16_t GET_PSP = 0x6200;           // AH=62h: BX = the program's PSP segment
constexpr uint16_t OPEN_FOR_READING = 0x3D00;  // AH=3Dh, AL=0, DS:DX = name: AX = handle
constexpr uint16_t CLOSE_HANDLE = 0x3E00;      // AH=3Eh, BX = handle
constexpr uint16_t READ_FROM_HANDLE = 0x3F00;  // AH=3Fh, BX = handle, CX = count, DS:DX = buffer: AX = read
constexpr uint16_t SEEK_FROM_START = 0x4200;   // AH=42h, AL=0, BX = handle, CX:DX = offset
constexpr uint16_t PSP_ENVIRONMENT = 0x2C;     // word: the environment's segment
constexpr uint16_t ENVIRONMENT_BYTES = 0x8000; // the most an environment holds

// The executable's name: after the environment's strings and the empty one
// that ends them comes a word count, then the name, in the same segment.
// Returns false when no name is found.
bool program_name(FarPointer& name)
{
    uint16_t psp;
    uint32_t ax = GET_PSP;
    asm volatile("int $0x21" : "+a"(ax), "=b"(psp) : : "cc", "memory");
    const uint16_t environment =
        static_cast<uint16_t>(far_read_byte(FarPointer{PSP_ENVIRONMENT, psp}) |
                              far_read_byte(FarPointer{PSP_ENVIRONMENT + 1, psp}) << 8);
    for (uint16_t at = 0; at + 3 < ENVIRONMENT_BYTES; ++at) {
        if (far_read_byte(FarPointer{at, environment}) != 0) continue;
        if (far_read_byte(FarPointer{static_cast<uint16_t>(at + 1), environment}) != 0) continue;
        name = FarPointer{static_cast<uint16_t>(at + 4), environment};
        return true;
    }
    return false;
}

// One DOS call with DS set to `segment` for it; returns AX, or -1 with the
// carry flag, which DOS sets on failure.
int32_t dos_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t segment)
{
    uint32_t result = ax;
    uint8_t failed;
    asm volatile("pushw %%ds\n\t"
                 "movw %w[segment], %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds\n\t"
                 "setc %[failed]"
                 : "+a"(result), [failed] "=qm"(failed), "+b"(bx), "+c"(cx), "+d"(dx)
                 : [segment] "S"(segment)
                 : "cc", "memory");
    return failed ? -1 : static_cast<int32_t>(result & 0xFFFF);
}

// The open, seek, read and close.
bool read_the_file(uint32_t offset, FarPointer destination, uint16_t bytes)
{
    FarPointer name{0, 0};
    if (!program_name(name)) return false;
    const int32_t handle = dos_call(OPEN_FOR_READING, 0, 0, name.offset, name.segment);
    if (handle < 0) return false;
    const auto file = static_cast<uint16_t>(handle);
    uint16_t data_segment;
    asm("movw %%ds, %0" : "=r"(data_segment));
    bool read = dos_call(SEEK_FROM_START, file, static_cast<uint16_t>(offset >> 16),
                         static_cast<uint16_t>(offset), data_segment) >= 0;
    if (read) {
        read = dos_call(READ_FROM_HANDLE, file, bytes, destination.offset, destination.segment) == bytes;
    }
    dos_call(CLOSE_HANDLE, file, 0, 0, data_segment);
    return read;
}

} // namespace

bool page_file_read(uint32_t offset, FarPointer destination, uint16_t bytes)
{
    const FarPointer dos_handler = dos_get_vector(pc_facts::CRITICAL_ERROR_VECTOR);
    dos_set_vector(pc_facts::CRITICAL_ERROR_VECTOR, critical_error_entry());
    const bool read = read_the_file(offset, destination, bytes);
    dos_set_vector(pc_facts::CRITICAL_ERROR_VECTOR, dos_handler);
    return read;
}

} // namespace cellview
