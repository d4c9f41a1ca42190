// BIOS video services (interrupt 10h) of the simulated PC, with the effects
// a real VGA BIOS has on text memory, the BIOS data area and the VGA
// registers:
//
//   00h set mode    clears text memory, reloads palette, CRTC and font
//   01h cursor      shape, with the VGA's CGA cursor emulation
//   02h position    per page, and the CRTC cursor location for page 0
//   06h scroll up   a window; 0 lines blanks it
//   08h read        character and attribute under the cursor
//   0Fh get mode    mode, columns, page
//   11h/00h, 10h    a font of the caller's (ES:BP, CX glyphs from DX, BH
//                   lines each) into block BL; 10h also sets the cell
//                   height and recomputes the rows
//   11h/01h-04h     the ROM's 8x14, 8x8 and 8x16 fonts into block BL; as
//   11h/11h-14h     11h/00h and 10h. The loads that recompute the rows
//                   leave the cursor start at the height less 2 after end
//                   0 (none shown)
//   11h/03h         character map select from BL
//   12h/10h         EGA information (EGA and VGA answer)
//   12h/20h         alternate print-screen routine
//   1Ah/00h         display combination (VGA only)
//
// Only the 80-column colour text mode 3 is modelled; a request for another
// mode sets mode 3 and records the number asked for. A monochrome adapter
// sets mode 7 in the BIOS data area for any request and no VGA register.
#pragma once

#include "pc/adapter.h"
#include "pc/bios_functions.h"
#include "pc/memory.h"
#include "pc/vga.h"

#include <cstdint>

namespace pc {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t es = 0, bp = 0; // the far pointer of a font load
    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx); }
    void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
    void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | v << 8); }
    void set_bl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | v << 8); }
};

// The colour a text colour 0-15 shows after a mode set: through the
// attribute controller's palette to the BIOS's default DAC registers.
Rgb default_text_colour(uint8_t colour);

struct BiosVideo {
    Adapter adapter = Adapter::Vga;
    bool alternate_print_screen = false;

    void reset(Adapter kind)
    {
        adapter = kind;
        alternate_print_screen = false;
    }

    // Runs one interrupt 10h call; returns the registers as the BIOS leaves them.
    Registers call(Registers in, Memory& memory, Vga& vga);

    void set_mode(uint8_t mode, Memory& memory, Vga& vga);
    void load_8x8_font(Memory& memory, Vga& vga);
    // `count` glyphs of `height` lines from `glyphs` into `block`, from
    // `first` on; with `set_height` the cells become that tall and the rows
    // as many as the mode's scan lines hold.
    void load_font(const uint8_t* glyphs, unsigned count, unsigned first, unsigned height, unsigned block,
                   bool set_height, Memory& memory, Vga& vga);

  private:
    void set_monochrome_mode(Memory& memory);
    void character_generator(const Registers& in, Memory& memory, Vga& vga);
    void set_cell_height(unsigned height, Memory& memory, Vga& vga);
    void set_cursor_shape(uint8_t start, uint8_t end, Memory& memory, Vga& vga);
    void set_cursor_position(uint8_t page, uint8_t row, uint8_t column, Memory& memory, Vga& vga);
    void scroll_up(const Registers& in, Memory& memory);
};

} // namespace pc
