// Reading a byte outside the program's own segment, through ES: the BIOS
// data area is read this way. The program itself only writes far bytes.
#pragma once

#include "platform/platform.h"

#include <stdint.h>

namespace cellview::dos {

uint8_t far_read_byte(FarPointer source);

} // namespace cellview::dos
