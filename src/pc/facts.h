// The simulated PC calls the PC's ports, registers, BIOS and DOS numbers,
// BIOS data bytes and text memory by the names the program calls them by:
// those of src/pc_facts, each defined once there.
#pragma once

#include "pc_facts/bios.h"
#include "pc_facts/bios_data_area.h"
#include "pc_facts/dos.h"
#include "pc_facts/ports.h"
#include "pc_facts/scan_codes.h"
#include "pc_facts/text_mode.h"
#include "pc_facts/vga_registers.h"

#include <cstdint>

namespace pc {

using namespace pc_facts;

using IoPort = uint16_t;

} // namespace pc
