// DAC register 5, the scroll registers and the text row's layout.
//
// Neither function resets the attribute controller's index/value flip-flop:
// every caller has just read the input status register, which does.
#include "program/screen.h"

namespace cellview {

constexpr uint8_t DAC_REGISTER_5 = 5;

void set_color5(uint8_t red, uint8_t green, uint8_t blue)
{
    port_write(VGA_DAC_WRITE_INDEX, DAC_REGISTER_5);
    port_write(VGA_DAC_DATA, red);
    port_write(VGA_DAC_DATA, green);
    port_write(VGA_DAC_DATA, blue);
}

// `pan` counts the pixels of 9-dot text shifted left, modulo 9, so 9 means
// no shift; the register takes pan - 1. The row scan moves the picture
// up by `row_scan` scan lines, 0-31.
void set_scroll_registers(uint16_t pan, uint16_t row_scan)
{
    const uint16_t panning = static_cast<uint16_t>(pan - 1) % 9;
    port_write(VGA_ATTRIBUTE_CONTROL, ATTR_PALETTE_ADDRESS_SOURCE | ATTR_PEL_PANNING);
    port_write(VGA_ATTRIBUTE_CONTROL, static_cast<uint8_t>(panning | ATTR_PALETTE_ADDRESS_SOURCE));
    port_write16(VGA_CRTC_INDEX, static_cast<uint16_t>(CRTC_PRESET_ROW_SCAN | ((row_scan & 0x1F) << 8)));
}

// A page wider than the screen pans by whole cells here and by half cells
// through the pel panning; the callers write both in the same retrace.
void set_start_address(uint16_t cell)
{
    port_write16(VGA_CRTC_INDEX, static_cast<uint16_t>(CRTC_START_ADDRESS_HIGH | (cell & 0xFF00)));
    port_write16(VGA_CRTC_INDEX, static_cast<uint16_t>(CRTC_START_ADDRESS_LOW | (cell & 0x00FF) << 8));
}

void set_line_cells(uint16_t cells)
{
    port_write16(VGA_CRTC_INDEX, static_cast<uint16_t>(CRTC_OFFSET | (cells / 2) << 8));
}

} // namespace cellview
