// A font of the page's own in font RAM, a palette of its own in the DAC,
// and 8-dot characters.
#include "program/program_data.h"
#include "program/screen.h"

namespace cellview {

constexpr uint16_t MAP_GLYPHS = 256;
constexpr uint8_t FIRST_BLOCK = 0;
constexpr uint8_t SECOND_BLOCK = 1;
// Character map select: map A (attribute bit 3 set) block 1, map B block 0.
constexpr uint8_t BIT_3_CHOOSES_BLOCK_1 = 0x04;

constexpr uint8_t TEXT_COLOURS = 16;
// Where mode 3's attribute palette sends each text colour in the DAC:
// 0-5, 14h for brown, 7, then 38h-3Fh for the bright ones.
constexpr uint8_t TEXT_COLOUR_DAC_REGISTER[TEXT_COLOURS] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

void load_font(FarPointer font, uint8_t height, uint16_t glyphs)
{
    bios_load_font(font, MAP_GLYPHS, 0, height, FIRST_BLOCK, true);
    if (glyphs > MAP_GLYPHS) {
        bios_load_font(far_add(font, static_cast<uint16_t>(MAP_GLYPHS * height)), MAP_GLYPHS, 0, height,
                       SECOND_BLOCK, false);
        bios_set_character_maps(BIT_3_CHOOSES_BLOCK_1);
    }
    record_screen_extent();
    // Some BIOSes leave the picture 400 lines tall, showing part of a row
    // below the last whole one; the picture ends with the last whole row.
    // Rows of 1 to 32 lines fill 368 to 400 lines, so the end's bit 8 is
    // set and bit 9 clear, as mode 3 has them in the protected overflow
    // register.
    const uint16_t last_line = static_cast<uint16_t>(program_data.screen_rows * height - 1);
    port_write16(VGA_CRTC_INDEX, static_cast<uint16_t>(CRTC_VERTICAL_DISPLAY_END | (last_line & 0xFF) << 8));
}

void load_palette(FarPointer palette)
{
    for (uint8_t colour = 0; colour < TEXT_COLOURS; ++colour) {
        port_write(VGA_DAC_WRITE_INDEX, TEXT_COLOUR_DAC_REGISTER[colour]);
        for (uint8_t component = 0; component < 3; ++component)
            port_write(VGA_DAC_DATA,
                       far_read_byte(far_add(palette, static_cast<uint16_t>(colour * 3 + component))));
    }
}

// The clock changes with the sequencer held in synchronous reset, as a
// VGA asks; the 25 MHz clock keeps the 31.5 kHz lines of 720-dot text.
void set_8_dot_characters()
{
    port_write(VGA_SEQUENCER_INDEX, SEQ_RESET);
    port_write(VGA_SEQUENCER_DATA, SEQ_RESET_SYNCHRONOUS);
    port_write(VGA_SEQUENCER_INDEX, SEQ_CLOCKING_MODE);
    port_write(VGA_SEQUENCER_DATA, static_cast<uint8_t>(port_read(VGA_SEQUENCER_DATA) | SEQ_CLOCKING_8_DOTS));
    port_write(VGA_MISC_OUTPUT_WRITE,
               static_cast<uint8_t>(port_read(VGA_MISC_OUTPUT_READ) & ~MISC_CLOCK_SELECT_BITS));
    port_write(VGA_SEQUENCER_INDEX, SEQ_RESET);
    port_write(VGA_SEQUENCER_DATA, SEQ_RESET_RUNNING);
}

} // namespace cellview
