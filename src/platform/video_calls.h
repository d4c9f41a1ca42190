// The register images of the interrupt 10h calls the program makes, each
// built here once for both back ends: the function in AH, its arguments in
// AL, BX, CX and DX, as the video BIOS takes them. Freestanding, like
// platform.h.
#pragma once

#include <stdint.h>

namespace cellview {

struct VideoRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

namespace video_call {

constexpr uint8_t SET_MODE = 0x00;
constexpr uint8_t SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t SET_CURSOR_POSITION = 0x02;
constexpr uint8_t SCROLL_UP = 0x06;
constexpr uint8_t READ_CHARACTER_AND_ATTRIBUTE = 0x08;
constexpr uint8_t GET_MODE = 0x0F;
constexpr uint8_t PALETTE = 0x10;
constexpr uint8_t SELECT_BLINK = 0x03; // AL of PALETTE; BL 1 blink, 0 bright backgrounds
constexpr uint8_t CHARACTER_GENERATOR = 0x11;
constexpr uint8_t LOAD_ROM_8X8_FONT = 0x12;   // AL of CHARACTER_GENERATOR
constexpr uint8_t LOAD_USER_FONT = 0x00;      // AL of CHARACTER_GENERATOR: ES:BP, CX, DX, BL, BH
constexpr uint8_t FONT_SETS_HEIGHT = 0x10;    // added to LOAD_USER_FONT: the cell height and rows too
constexpr uint8_t SET_BLOCK_SPECIFIER = 0x03; // AL of CHARACTER_GENERATOR; BL the character map select
constexpr uint8_t ALTERNATE_SELECT = 0x12;
constexpr uint8_t EGA_INFORMATION = 0x10;        // BL of ALTERNATE_SELECT
constexpr uint8_t ALTERNATE_PRINT_SCREEN = 0x20; // BL of ALTERNATE_SELECT
constexpr uint8_t DISPLAY_COMBINATION = 0x1A;
constexpr uint8_t READ_DISPLAY_COMBINATION = 0x00; // AL of DISPLAY_COMBINATION

constexpr uint16_t pair(uint8_t high, uint8_t low)
{
    return static_cast<uint16_t>(high << 8 | low);
}

constexpr VideoRegisters set_mode(uint8_t mode)
{
    return {pair(SET_MODE, mode), 0, 0, 0};
}

constexpr VideoRegisters set_cursor_shape(uint8_t start_line, uint8_t end_line)
{
    return {pair(SET_CURSOR_SHAPE, 0), 0, pair(start_line, end_line), 0};
}

constexpr VideoRegisters set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    return {pair(SET_CURSOR_POSITION, 0), pair(page, 0), 0, pair(row, column)};
}

constexpr VideoRegisters scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                                   uint8_t bottom, uint8_t right)
{
    return {pair(SCROLL_UP, lines), pair(attribute, 0), pair(top, left), pair(bottom, right)};
}

// Returns the character in AL and its attribute in AH.
constexpr VideoRegisters read_character_and_attribute(uint8_t page)
{
    return {pair(READ_CHARACTER_AND_ATTRIBUTE, 0), pair(page, 0), 0, 0};
}

// Returns the mode in AL and the columns in AH.
constexpr VideoRegisters get_mode()
{
    return {pair(GET_MODE, 0), 0, 0, 0};
}

// Bit 7 of a text attribute blinks the cell, or else brightens its
// background.
constexpr VideoRegisters select_blink(bool blink)
{
    return {pair(PALETTE, SELECT_BLINK), static_cast<uint16_t>(blink ? 1 : 0), 0, 0};
}

constexpr VideoRegisters load_rom_8x8_font(uint8_t block)
{
    return {pair(CHARACTER_GENERATOR, LOAD_ROM_8X8_FONT), block, 0, 0};
}

// The font's far pointer goes in ES:BP beside these.
constexpr VideoRegisters load_font(uint16_t count, uint16_t first, uint8_t height, uint8_t block,
                                   bool set_height)
{
    return {pair(CHARACTER_GENERATOR, set_height ? LOAD_USER_FONT | FONT_SETS_HEIGHT : LOAD_USER_FONT),
            pair(height, block), count, first};
}

constexpr VideoRegisters set_character_maps(uint8_t block_specifier)
{
    return {pair(CHARACTER_GENERATOR, SET_BLOCK_SPECIFIER), block_specifier, 0, 0};
}

constexpr VideoRegisters select_alternate_print_screen()
{
    return {pair(ALTERNATE_SELECT, 0), ALTERNATE_PRINT_SCREEN, 0, 0};
}

// An EGA or a VGA changes BL; other adapters leave it.
constexpr VideoRegisters ega_information()
{
    return {pair(ALTERNATE_SELECT, 0), EGA_INFORMATION, 0, 0};
}

// A VGA returns 1Ah in AL.
constexpr VideoRegisters display_combination()
{
    return {pair(DISPLAY_COMBINATION, READ_DISPLAY_COMBINATION), 0, 0, 0};
}

} // namespace video_call

} // namespace cellview
