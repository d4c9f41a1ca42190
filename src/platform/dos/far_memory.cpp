// Far memory from real mode. The compiled code assumes DS = ES = SS = the
// program's segment and a clear direction flag, so each access loads the
// segment registers it needs and puts them back before returning. Offsets
// are zero-extended: the code addresses memory through 32-bit registers,
// which in real mode must stay below 64 KiB.
#include "platform/platform.h"

namespace cellview {

void far_copy_words(FarPointer destination, FarPointer source, uint16_t words)
{
    uint32_t source_offset = source.offset;
    uint32_t destination_offset = destination.offset;
    uint32_t count = words;
    asm volatile("pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %w[destination_segment], %%es\n\t"
                 "movw %w[source_segment], %%ds\n\t"
                 "cld\n\t"
                 "rep movsw\n\t"
                 "popw %%es\n\t"
                 "popw %%ds"
                 : "+S"(source_offset), "+D"(destination_offset), "+c"(count)
                 : [destination_segment] "a"(destination.segment), [source_segment] "d"(source.segment)
                 : "cc", "memory");
}

void far_write_byte(FarPointer destination, uint8_t value)
{
    asm volatile("pushw %%es\n\t"
                 "movw %w[segment], %%es\n\t"
                 "movb %[value], %%es:(%[offset])\n\t"
                 "popw %%es"
                 :
                 : [segment] "r"(destination.segment),
                   [offset] "r"(static_cast<uint32_t>(destination.offset)), [value] "q"(value)
                 : "memory");
}

uint8_t far_read_byte(FarPointer source)
{
    uint8_t value;
    asm volatile("pushw %%es\n\t"
                 "movw %w[segment], %%es\n\t"
                 "movb %%es:(%[offset]), %[value]\n\t"
                 "popw %%es"
                 : [value] "=q"(value)
                 : [segment] "r"(source.segment), [offset] "r"(static_cast<uint32_t>(source.offset))
                 : "memory");
    return value;
}

} // namespace cellview
