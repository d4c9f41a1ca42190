// VGA colour text device: the registers the program and the BIOS touch.
//
//   3C0h      attribute controller: index and value share the port and
//             alternate; a read of 3DAh puts it back to index. Index bit 5
//             (palette address source) set means the display is on.
//   3C1h      attribute controller data read
//   3C2h/3CCh miscellaneous output write / read (kept, not acted on: the
//             dot clock it selects does not change the 70 Hz timing of
//             640- or 720-dot text)
//   3C4h/3C5h sequencer index / data: clocking mode (8- or 9-dot
//             characters), map mask, character map select, memory mode
//   3C7h/3C8h DAC read / write index; 3C9h data, red, green, blue, after
//             which the index moves to the next register
//   3CEh/3CFh graphics controller index / data: read map select, mode,
//             miscellaneous (where the planes appear in memory)
//   3D4h/3D5h CRT controller index / data
//   3DAh      input status 1: bit 3 vertical retrace, bit 0 display disabled
//
// Text rows are laid out as the CRTC lays them: from the start address
// (0Ch/0Dh), each row the offset register (13h) times two cells after the
// one above, so a row of text memory may be wider than the screen; pel
// panning (attribute 13h) moves the picture left by dots.
//
// Font RAM is plane 2: eight character blocks of 256 glyphs, 32 bytes a
// glyph. The CPU reaches it at A000:0000 while the sequencer and the
// graphics controller map plane 2 alone there, as a font load does;
// planes 0 and 1 are the text memory at B800:0000 in odd/even mode.
//
// Left out: the sequencer's and graphics controller's other registers'
// effects (set/reset, logical operations, bit mask, write modes: a font
// load needs none of them), planes 0, 1 and 3 at A000:0000, the
// horizontal blanking in bit 0 of 3DAh (only vertical blanking is shown),
// split screen, and every graphics mode.
#pragma once

#include "pc/clock.h"
#include "pc/facts.h"

#include <array>
#include <cstdint>

namespace pc {

// Font RAM, plane 2 of the VGA's memory.
constexpr uint32_t PLANE_BYTES = 0x10000;
constexpr uint32_t PLANE_2_WINDOW = 0xA0000; // linear address of A000:0000
constexpr unsigned FONT_BLOCKS = 8;
constexpr unsigned FONT_SLOT_LINES = 32; // bytes a glyph takes in font RAM
constexpr unsigned FONT_BLOCK_GLYPHS = 256;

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

    std::array<uint8_t, SEQUENCER_REGISTER_COUNT> sequencer{};
    uint8_t sequencer_index = 0;
    std::array<uint8_t, GRAPHICS_REGISTER_COUNT> graphics{};
    uint8_t graphics_index = 0;
    uint8_t misc_output = 0;

    std::array<uint8_t, PLANE_BYTES> font_ram{}; // plane 2, written through write_font
    // Writes to font RAM since the first power-on, counted on through a
    // reset (which clears it): whoever saw the same count sees the same
    // font RAM.
    uint64_t font_writes = 0;

    void reset();

    void write_font(uint32_t offset, uint8_t value)
    {
        font_ram[offset] = value;
        ++font_writes;
    }

    uint8_t read(uint16_t port, const Clock& clock);
    void write(uint16_t port, uint8_t value);

    // The CPU's side of A000:0000-FFFF while plane 2 is mapped there alone.
    bool font_ram_writable() const
    {
        return (sequencer[SEQ_MAP_MASK] & 0x0F) == SEQ_MAP_MASK_PLANE_2 &&
               (sequencer[SEQ_MEMORY_MODE] & SEQ_MEMORY_ODD_EVEN_OFF) != 0 && plane_window_at_a000();
    }
    bool font_ram_readable() const
    {
        return (graphics[GC_READ_MAP_SELECT] & 0x03) == 2 && (graphics[GC_MODE] & GC_MODE_ODD_EVEN) == 0 &&
               plane_window_at_a000();
    }
    bool plane_window_at_a000() const { return (graphics[GC_MISCELLANEOUS] & GC_MEMORY_MAP_BITS) <= 0x04; }

    // Derived state, for the BIOS and for whoever looks at the screen.
    unsigned dots_per_character() const
    {
        return (sequencer[SEQ_CLOCKING_MODE] & SEQ_CLOCKING_8_DOTS) != 0 ? 8u : 9u;
    }
    // The character block a cell's glyph comes from: attribute bit 3 set
    // chooses map A (select bits 5, 3-2), clear map B (bits 4, 1-0).
    unsigned character_map(bool attribute_bit_3) const
    {
        const unsigned select = sequencer[SEQ_CHARACTER_MAP_SELECT];
        return attribute_bit_3 ? ((select >> 2) & 3u) | ((select >> 5) & 1u) << 2
                               : (select & 3u) | ((select >> 4) & 1u) << 2;
    }
    // Where a block starts in plane 2: blocks 0-3 16 KiB apart, 4-7 in the
    // second 8 KiB of each.
    static uint32_t font_block_offset(unsigned block)
    {
        return (block & 3u) * 0x4000u + ((block >> 2) & 1u) * 0x2000u;
    }
    const uint8_t* glyph(unsigned block, uint8_t character) const
    {
        return &font_ram[font_block_offset(block) + character * FONT_SLOT_LINES];
    }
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
    // Cells of text memory from the start of one text row to the next: the
    // offset register counts them in pairs (word mode), so 28h is 80.
    unsigned line_cells() const { return crtc[CRTC_OFFSET] * 2u; }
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
