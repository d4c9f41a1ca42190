/*
 * Models the VGA's registers as the CPU reaches them through ports. Most groups take an index on
 * one port and data for the chosen register on another; the attribute controller takes both on a
 * single port, alternating between them, and the DAC passes a colour as three successive bytes.
 * Reads can therefore change state: the input status read restarts the attribute alternation, and
 * a DAC data read advances the component. Unhandled ports and register indices out of range read
 * as FFh and ignore writes.
 */
#include "pc/vga.h"

#include "pc/facts.h"

namespace pc {

// Power-on: everything zero, display on. The BIOS mode set loads the real
// values. Font RAM cleared counts as written.
void Vga::reset()
{
    // The count has to survive the assignment below and still grow: a viewer that remembers an
    // earlier count would otherwise take the cleared font RAM for unchanged.
    const uint64_t writes = font_writes;
    *this = Vga{};
    font_writes = writes + 1;
}

uint8_t Vga::read(uint16_t port, const Clock& clock)
{
    switch (port) {
    case VGA_INPUT_STATUS: {
        // After a status read the next attribute write is taken as an index, whatever came before
        // it.
        attribute_takes_value = false;
        uint8_t status = 0;
        if (clock.in_vertical_blank()) status |= VGA_STATUS_DISPLAY_DISABLED;
        if (clock.in_vertical_retrace()) status |= VGA_STATUS_VERTICAL_RETRACE;
        return status;
    }
    case VGA_ATTRIBUTE_CONTROL:
        return static_cast<uint8_t>(attribute_index | (display_enabled ? ATTR_PALETTE_ADDRESS_SOURCE : 0));
    case VGA_ATTRIBUTE_READ:
        return attribute_index < ATTRIBUTE_REGISTER_COUNT ? attribute[attribute_index] : 0xFF;
    case VGA_DAC_DATA: {
        const Rgb& colour = dac[dac_read_index];
        // The component is saved before the counter moves on. From read index 7, three reads give
        // its red, green and blue, and the fourth gives the red of entry 8.
        const uint8_t component = dac_component;
        dac_component = static_cast<uint8_t>((dac_component + 1) % 3);
        if (dac_component == 0) ++dac_read_index;
        return component == 0 ? colour.red : component == 1 ? colour.green : colour.blue;
    }
    case VGA_DAC_WRITE_INDEX:
        return dac_write_index;
    case VGA_MISC_OUTPUT_READ:
        return misc_output;
    case VGA_SEQUENCER_INDEX:
        return sequencer_index;
    case VGA_SEQUENCER_DATA:
        return sequencer_index < SEQUENCER_REGISTER_COUNT ? sequencer[sequencer_index] : 0xFF;
    case VGA_GRAPHICS_INDEX:
        return graphics_index;
    case VGA_GRAPHICS_DATA:
        return graphics_index < GRAPHICS_REGISTER_COUNT ? graphics[graphics_index] : 0xFF;
    case VGA_CRTC_INDEX:
        return crtc_index;
    case VGA_CRTC_DATA:
        return crtc_index < CRTC_REGISTER_COUNT ? crtc[crtc_index] : 0xFF;
    default:
        return 0xFF;
    }
}

void Vga::write(uint16_t port, uint8_t value)
{
    switch (port) {
    case VGA_ATTRIBUTE_CONTROL:
        if (attribute_takes_value) {
            if (attribute_index < ATTRIBUTE_REGISTER_COUNT) attribute[attribute_index] = value;
        } else {
            // One byte sets both the index and the display state, so choosing a register with the
            // address source bit clear turns the display off.
            attribute_index = value & 0x1F;
            display_enabled = (value & ATTR_PALETTE_ADDRESS_SOURCE) != 0;
        }
        // The turn passes even when the value was dropped for an index out of range, so index and
        // value writes stay in step.
        attribute_takes_value = !attribute_takes_value;
        break;
    case VGA_DAC_READ_INDEX:
        dac_read_index = value;
        // Reads and writes share one component counter, so setting either index starts again at
        // red and abandons a colour half written.
        dac_component = 0;
        break;
    case VGA_DAC_WRITE_INDEX:
        dac_write_index = value;
        dac_component = 0;
        break;
    case VGA_DAC_DATA: {
        const uint8_t intensity = value & 0x3F;
        if (dac_component == 0) dac_pending.red = intensity;
        if (dac_component == 1) dac_pending.green = intensity;
        if (dac_component == 2) {
            dac_pending.blue = intensity;
            // The entry changes only on the third byte; until then red and green wait in
            // dac_pending and the old colour stays visible.
            dac[dac_write_index++] = dac_pending;
        }
        dac_component = static_cast<uint8_t>((dac_component + 1) % 3);
        break;
    }
    case VGA_MISC_OUTPUT_WRITE:
        misc_output = value;
        break;
    case VGA_SEQUENCER_INDEX:
        sequencer_index = value;
        break;
    case VGA_SEQUENCER_DATA:
        if (sequencer_index < SEQUENCER_REGISTER_COUNT) sequencer[sequencer_index] = value;
        break;
    case VGA_GRAPHICS_INDEX:
        graphics_index = value;
        break;
    case VGA_GRAPHICS_DATA:
        if (graphics_index < GRAPHICS_REGISTER_COUNT) graphics[graphics_index] = value;
        break;
    case VGA_CRTC_INDEX:
        crtc_index = value;
        break;
    case VGA_CRTC_DATA:
        if (crtc_index < CRTC_REGISTER_COUNT) crtc[crtc_index] = value;
        break;
    default:
        break;
    }
}

// Vertical display end is a 10-bit value: 8 bits in 12h, bit 8 in bit 1 and
// bit 9 in bit 6 of the overflow register.
unsigned Vga::displayed_scan_lines() const
{
    const unsigned overflow = crtc[CRTC_OVERFLOW];
    // For 400 lines the registers hold 399, or 18Fh: 8Fh in the end register and overflow bit 1
    // set. The value names the last line shown, hence the one added.
    const unsigned end =
        crtc[CRTC_VERTICAL_DISPLAY_END] | ((overflow >> 1) & 1u) << 8 | ((overflow >> 6) & 1u) << 9;
    return end + 1;
}

} // namespace pc
