// DAC register 5 and the scroll registers.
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

} // namespace cellview
