// VGA colour text device: the registers the program and the BIOS touch.
//
//   3C0h      attribute controller: index and value share the port and
//             alternate; a read of 3DAh puts it back to index. Index bit 5
//             (palette address source) set means the display is on.
//   3C1h      attribute controller data read
//   3C7h/3C8h DAC read / write index; 3C9h data, red, green, blue, after
//             which the index moves to the next register
//   3D4h/3D5h CRT controller index / data
//   3DAh      input status 1: bit 3 vertical retrace, bit 0 display disabled
//
// Left out: sequencer and graphics controller (the font planes are not
// modelled: the character height in the CRTC chooses the font), the
// horizontal blanking in bit 0 of 3DAh (only vertical blanking is shown),
// split screen, and every graphics mode.
#pragma once

#include "pc/clock.h"
#include "pc/facts.h"

#include <array>
#include <cstdint>

namespace pc {

struct Rgb {
    uint8_t red, green, blue; // 0-63 each
    bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// A DAC intensity, 0-63, as 8 bits: the top bits repeated into the bottom
// ones, so that 63 becomes 255.
constexpr uint8_t eight_bit_intensity(uint8_t six_bit)
{
    return static_cast<uint8_t>(six_bit << 2 | six_bit >> 4);
}

struct Vga {
    std::array<uint8_t, ATTRIBUTE_REGISTER_COUNT> attribute{};
    uint8_t attribute_index = 0;
    bool attribute_takes_value = false; // the 3C0h flip-flop
    bool display_enabled = true;        // palette address source bit

    std::array<Rgb, 256> dac{};
    uint8_t dac_write_index = 0;
    uint8_t dac_read_index = 0;
    uint8_t dac_component = 0;
    Rgb dac_pending{0, 0, 0};

    std::array<uint8_t, CRTC_REGISTER_COUNT> crtc{};
    uint8_t crtc_index = 0;

    void reset();

    uint8_t read(uint16_t port, const Clock& clock);
    void write(uint16_t port, uint8_t value);

    // Derived state, for the BIOS and for whoever looks at the screen.
    uint8_t character_height() const
    {
        return static_cast<uint8_t>((crtc[CRTC_MAXIMUM_SCAN_LINE] & 0x1F) + 1);
    }
    unsigned displayed_scan_lines() const;
    unsigned text_rows() const { return displayed_scan_lines() / character_height(); }
    uint8_t preset_row_scan() const { return crtc[CRTC_PRESET_ROW_SCAN] & 0x1F; }
    uint8_t pel_panning() const { return attribute[ATTR_PEL_PANNING] & 0x0F; }
    uint16_t start_address() const
    {
        return static_cast<uint16_t>(crtc[CRTC_START_ADDRESS_HIGH] << 8 | crtc[CRTC_START_ADDRESS_LOW]);
    }
    uint16_t cursor_location() const
    {
        return static_cast<uint16_t>(crtc[CRTC_CURSOR_LOCATION_HIGH] << 8 | crtc[CRTC_CURSOR_LOCATION_LOW]);
    }
    // The DAC register a text colour 0-15 goes through: the palette register
    // gives bits 0-5, the colour select register bits 6-7 and, when the mode
    // control asks for it, bits 4-5.
    uint8_t dac_index(uint8_t colour_index) const
    {
        const uint8_t select = attribute[ATTR_COLOUR_SELECT];
        unsigned index = (attribute[colour_index & 0x0F] & 0x3Fu) | (select & 0x0Cu) << 4;
        if (attribute[ATTR_MODE_CONTROL] & ATTR_MODE_PALETTE_BITS_5_4)
            index = (index & 0xCFu) | (select & 0x03u) << 4;
        return static_cast<uint8_t>(index);
    }
    // Colour shown for attribute colour index 0-15.
    Rgb palette_colour(uint8_t colour_index) const { return dac[dac_index(colour_index)]; }
};

} // namespace pc
