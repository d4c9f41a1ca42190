// Which display adapter the simulated PC has.
#pragma once

namespace pc {

enum class Adapter {
    Vga, // answers the display-combination query
    Ega, // answers the EGA information call only; 350-line text
    Cga, // answers neither; no row count in the BIOS data area
    // MDA or Hercules: text mode 7 only, at B000h; the BIOS equipment list
    // says monochrome, and the colour ports (3C0h-3DFh) read FFh.
    Monochrome,
};

} // namespace pc
