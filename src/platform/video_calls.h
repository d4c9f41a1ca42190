// The register images of the interrupt 10h calls the program makes, each
// built here once for both back ends: the function in AH (pc_facts/bios.h),
// its arguments in AL, BX, CX and DX, as the video BIOS takes them.
// Freestanding, like platform.h.
#pragma once

#include "pc_facts/bios.h"

#include <stdint.h>

namespace cellview {

struct VideoRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

namespace video_call {

using namespace pc_facts;

constexpr uint16_t pair(uint8_t high, uint8_t low)
{
    return static_cast<uint16_t>(high << 8 | low);
}

constexpr VideoRegisters set_mode(uint8_t mode)
{
    return {pair(VIDEO_SET_MODE, mode), 0, 0, 0};
}

constexpr VideoRegisters set_cursor_shape(uint8_t start_line, uint8_t end_line)
{
    return {pair(VIDEO_SET_CURSOR_SHAPE, 0), 0, pair(start_line, end_line), 0};
}

constexpr VideoRegisters set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    return {pair(VIDEO_SET_CURSOR_POSITION, 0), pair(page, 0), 0, pair(row, column)};
}

constexpr VideoRegisters scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                                   uint8_t bottom, uint8_t right)
{
    return {pair(VIDEO_SCROLL_UP, lines), pair(attribute, 0), pair(top, left), pair(bottom, right)};
}

// Returns the character in AL and its attribute in AH.
constexpr VideoRegisters read_character_and_attribute(uint8_t page)
{
    return {pair(VIDEO_READ_CHARACTER, 0), pair(page, 0), 0, 0};
}

// Returns the mode in AL and the columns in AH.
constexpr VideoRegisters get_mode()
{
    return {pair(VIDEO_GET_MODE, 0), 0, 0, 0};
}

// Bit 7 of a text attribute blinks the cell, or else brightens its
// background.
constexpr VideoRegisters select_blink(bool blink)
{
    return {pair(VIDEO_PALETTE, PALETTE_SELECT_BLINK), static_cast<uint16_t>(blink ? 1 : 0), 0, 0};
}

constexpr VideoRegisters load_rom_8x8_font(uint8_t block)
{
    return {pair(VIDEO_CHARACTER_GENERATOR, CHARACTER_GENERATOR_LOAD_ROM_8X8), block, 0, 0};
}

// The font's far pointer goes in ES:BP beside these.
constexpr VideoRegisters load_font(uint16_t count, uint16_t first, uint8_t height, uint8_t block,
                                   bool set_height)
{
    return {pair(VIDEO_CHARACTER_GENERATOR,
                 set_height ? CHARACTER_GENERATOR_USER_FONT | CHARACTER_GENERATOR_SETS_HEIGHT
                            : CHARACTER_GENERATOR_USER_FONT),
            pair(height, block), count, first};
}

constexpr VideoRegisters set_character_maps(uint8_t block_specifier)
{
    return {pair(VIDEO_CHARACTER_GENERATOR, CHARACTER_GENERATOR_SET_BLOCK_SPECIFIER), block_specifier, 0, 0};
}

constexpr VideoRegisters select_alternate_print_screen()
{
    return {pair(VIDEO_ALTERNATE_SELECT, 0), ALTERNATE_SELECT_PRINT_SCREEN, 0, 0};
}

// An EGA or a VGA changes BL; other adapters leave it.
constexpr VideoRegisters ega_information()
{
    return {pair(VIDEO_ALTERNATE_SELECT, 0), ALTERNATE_SELECT_EGA_INFORMATION, 0, 0};
}

// A VGA returns 1Ah in AL.
constexpr VideoRegisters display_combination()
{
    return {pair(VIDEO_DISPLAY_COMBINATION, DISPLAY_COMBINATION_READ), 0, 0, 0};
}

} // namespace video_call

} // namespace cellview
