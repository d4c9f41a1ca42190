// Where the simulated BIOS's own routines lie in its ROM segment; the
// numbers of the BIOS and DOS services it gives are the PC's facts.
#pragma once

#include "pc/facts.h"

#include <cstdint>

namespace pc {

// The BIOS ROM segment and the routines in it that vectors point to.
constexpr uint16_t BIOS_SEGMENT = 0xF000;
constexpr uint16_t BIOS_KEYBOARD_HANDLER_OFFSET = 0xE987;
constexpr uint16_t BIOS_IRET_OFFSET = 0xFF53;
constexpr uint16_t BIOS_ALTERNATE_PRINT_SCREEN_OFFSET = 0xFF60;

} // namespace pc
